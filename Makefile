# The two commands a newcomer needs: `make play` and `make test`.
# Both install missing Debian packages and build first.

BUILD    ?= build
JOBS     ?= $(shell nproc)
WERROR   ?= OFF
# Release with assertions on: -O2 without -DNDEBUG.
CONFIG   = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DMINIHAUL_WERROR=$(WERROR)

.PHONY: deps build test play sanitize soak fuzz bench validate clean web-deps web web-serve web-test

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CONFIG)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	./$(BUILD)/app/minihaul play

validate: build
	./$(BUILD)/app/minihaul validate

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_CONFIG = -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMINIHAUL_SANITIZE=ON -DMINIHAUL_BENCH=OFF -DMINIHAUL_WERROR=$(WERROR)
# Mesa's shader-cache thread may still be writing when LeakSanitizer stops
# the process at exit, and the leak tracer then faults reading its thread
# storage (a failed test with every assertion passed): the software GL runs
# without its disk cache here.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 MESA_SHADER_CACHE_DISABLE=true
sanitize: deps
	cmake -S . -B $(BUILD)-asan $(ASAN_CONFIG)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# An hour of game time of random play over every scene, then 1,000 reloads,
# under the same sanitizers (docs/engine.md, "The soak"). About a minute.
SOAK_ARGS ?=
soak: deps
	cmake -S . -B $(BUILD)-asan $(ASAN_CONFIG)
	cmake --build $(BUILD)-asan -j $(JOBS) --target minihaul
	$(SANITIZER_ENV) ./$(BUILD)-asan/app/minihaul soak $(SOAK_ARGS)

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMINIHAUL_FUZZ=ON -DMINIHAUL_BENCH=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target scene_fuzz timeline_fuzz gltf_fuzz clip_fuzz font_fuzz
	mkdir -p $(BUILD)-fuzz/corpus-font && cp -n /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf $(BUILD)-fuzz/corpus-font/
	for t in scene timeline gltf clip font; do \
	  mkdir -p $(BUILD)-fuzz/corpus-$$t && { [ ! -d fuzz/corpus/$$t ] || cp -n fuzz/corpus/$$t/* $(BUILD)-fuzz/corpus-$$t/ ; }; \
	  opts=; [ $$t != scene ] || opts="-max_len=1048576 -dict=fuzz/scene.dict"; \
	  [ $$t != gltf ] || opts="-max_len=1048576"; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  $(BUILD)-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 $$opts -artifact_prefix=$(BUILD)-fuzz/ \
	    $(BUILD)-fuzz/corpus-$$t > $(BUILD)-fuzz/$$t.log 2>&1 || { tail -40 $(BUILD)-fuzz/$$t.log; exit 1; }; \
	  tail -1 $(BUILD)-fuzz/$$t.log; \
	done

# Benchmarks from a true Release build (-O2 -DNDEBUG) of its own, so the
# figures are those of what ships, not of the assertion-checked test build.
BENCH_BUILD ?= $(BUILD)-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DMINIHAUL_WERROR=$(WERROR)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target mh_bench minihaul minihaul-play
	./$(BENCH_BUILD)/bench/mh_bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz $(BENCH_BUILD) $(WEB_BUILD)

# The browser build: Debian's emscripten, Bullet from Debian's source package.
WEB_BUILD ?= build-web
web-deps:
	@tools/web/install-deps
	@tools/web/fetch-sources $(WEB_BUILD)/sources

web: web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
	  -DMINIHAUL_WEB_SOURCES=$(abspath $(WEB_BUILD))/sources -DMINIHAUL_WERROR=$(WERROR)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target web_site
	@ls -l $(WEB_BUILD)/index.html $(WEB_BUILD)/game.js $(WEB_BUILD)/game.wasm $(WEB_BUILD)/game.data

WEB_PORT ?= 8023
# Each file's .br or .gz copy with its Content-Encoding, as a static host would (docs/web.md).
web-serve: web
	/usr/bin/python3 tools/web/serve.py $(WEB_BUILD) --port $(WEB_PORT)

# The site scripts' own tests first. The pictures are checked by the desktop
# build's mh_screenshot_check, and its minihaul plays the timelines the page
# must play the same (docs/web.md). A desktop build folder already there
# (after `make test`) is used as it is configured, so its other targets are
# not rebuilt with other flags.
web-test: web deps
	[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(CONFIG)
	cmake --build $(BUILD) -j $(JOBS) --target mh_screenshot_check minihaul
	/usr/bin/python3 -m unittest discover -s tools/web -p 'test_*.py'
	tools/web/browser-test $(WEB_BUILD) $$(find $(BUILD) -name mh_screenshot_check -type f -perm -u+x | head -1) $(BUILD)/app/minihaul
