// Hostile input through the `minihaul` command: every bad input is refused
// with its path and reason and a non-zero exit, none hangs or reads forever.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/core/files.h"
#include "engine/runtime/harness.h"
#include "tests/runtime/command.h"
#include "tests/support/fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace mh {
namespace {

// Feeds bad scripts, scenes, models, pictures, stores and options to the built command and checks
// the exit status and the message. Most tests write files into a fresh folder, run the command
// through the shell and look for a fragment of its joined stdout and stderr. Status 2 means the
// input or an option was refused before the run; status 1 means a run had failed lines or validate
// found errors in the content. Several tests add a good input beside the bad ones, so that a
// command refusing everything would fail too. Two tests call the engine in this process instead:
// the file size limit and the locked store.
const std::string tinyScene = std::string(MINIHAUL_EXAMPLES) + "/tiny/tiny.json";

// One command line with the exit status it must give and a fragment its output must hold. The
// arguments go through a shell, so an empty value or a space needs quotes inside the string.
struct BadRun {
    std::string args;
    int status;
    std::string message;
};

// Runs the cases in order and keeps going after a mismatch, since EXPECT does not stop the loop.
// The arguments are printed with each failure because all the cases share these two checks.
void expectAll(const std::vector<BadRun>& cases) {
    for (const BadRun& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
    }
}

// A scripted test with a typo must fail, at the line of the typo.
TEST(HostileInput, TimelineLinesThatFailAtRunTimeFailTheRun) {
    auto dir = test::freshDir();
    struct Line {
        std::string text, message;
    } lines[] = {
        {"call Nobody StepLogger Ping", "call: no object \"Nobody\""},
        {"call Logger NoType Ping", "call: unknown component type \"NoType\""},
        {"call Logger StepLogger NoMethod", "call: StepLogger has no method \"NoMethod\""},
        {"call Logger StepLogger Ping 5", "call: Ping takes no argument, given 5"},
        {"call Logger StepLogger Say", "call: Say takes a string, given no argument"},
        {"call Logger Camera Ping", "call: \"Logger\" has no Camera"},
        {"button Nothing/Here", "button: no object at path \"Nothing/Here\""},
        {"button Logger/Quiet", "button: \"Logger/Quiet\" is not active"},
        {"button Logger", "button: \"Logger\" has no Button"},
    };
    for (const Line& l : lines) {
        const std::string script =
            test::writeFile(dir / "s.txt", "0.0 call Logger StepLogger Ping\n0.02 " + l.text + "\n");
        Result r = run("run --scene-file " + tinyScene + " --frames 3 --script " + script);
        EXPECT_EQ(r.status, 1) << l.text << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(script + ":2: " + l.message)) << l.text;
        // The count has to be 1: the working call on the first line must not be counted as a
        // failure.
        EXPECT_THAT(r.out, HasSubstr("1 timeline line failed")) << l.text;
    }
    // The same working call alone must exit 0, which shows that the failures above come from the
    // second line and not from the scene or the script option.
    const std::string good = test::writeFile(dir / "good.txt", "0.0 call Logger StepLogger Ping\n");
    EXPECT_EQ(run("run --scene-file " + tinyScene + " --frames 2 --script " + good).status, 0);

    // A line due after the run ends never runs: that is a failure too.
    const std::string late = test::writeFile(dir / "late.txt", "0.0 call Logger StepLogger Ping\n100 call Nobody X Y\n");
    // Three frames of 1/60 s end the run at 0.05 s, long before 100 s. The late line names an
    // object that does not exist, yet the message is about time, because the line is never tried.
    expectAll({{"run --scene-file " + tinyScene + " --frames 3 --script " + late, 1,
                late + ":2: the run ended at 0.05 s, before this line's time (100.00 s): 1 line never ran"}});
}

// A call the game refuses (it logs an error) fails its line: a level the
// menu does not have is not stored, and the run says so.
TEST(HostileInput, ALevelTheMenuDoesNotHaveFailsTheLine) {
    auto dir = test::freshDir();
    // A number past the last level, one below the first, and the lowest 32-bit integer, which
    // still parses as a number and so must be refused by the game rather than by the script
    // reader.
    for (const char* level : {"999", "0", "-2147483648"}) {
        const std::string script =
            test::writeFile(dir / "s.txt", std::string("0.0 call Menu ButtonManagerMenu LevelStart ") + level + "\n");
        // The dump goes to stdout and so lands in the same text as the error, which lets the check
        // below look for the stored key in it.
        Result r = run("run --scene Game1Menu --frames 3 --script " + script + " --dump -");
        EXPECT_EQ(r.status, 1) << level << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(script + ":1: call: refused by the game: LevelStart " + level + " refused")) << level;
        // The quotes are part of the search, so this looks for a whole JSON string in the dump and
        // not for the same letters inside a longer word.
        EXPECT_THAT(r.out, Not(HasSubstr("\"Game1Level\""))) << "the level is not stored";
    }
}

// Folders, devices and pipes are refused before a byte is read: /dev/zero
// would be read until memory ran out, a FIFO would block for ever.
TEST(HostileInput, OnlyRegularFilesAreRead) {
    auto dir = test::freshDir();
    const std::string fifo = (dir / "pipe").string();
    // mkfifo fails when the name is already taken, so a pipe left by an earlier run has to go
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Ends in the script option and a space, so each case only adds the path to be refused. The
    // scene is a good one, which leaves the script as the sole reason for status 2.
    const std::string run1 = "run --scene-file " + tinyScene + " --frames 1 --script ";
    // The three kinds are tried both as a script and as a scene, since either option could open
    // its file in its own way. Nothing ever writes to the pipe, so a plain open for reading would
    // wait here without end.
    expectAll({
        {run1 + dir.string(), 2, "the script: '" + dir.string() + "' is a folder, not a regular file"},
        {run1 + "/dev/zero", 2, "the script: '/dev/zero' is a character device, not a regular file"},
        {run1 + fifo, 2, "the script: '" + fifo + "' is a pipe, not a regular file"},
        {"run --frames 1 --scene-file /dev/zero", 2, "'/dev/zero' is a character device, not a regular file"},
        {"run --frames 1 --scene-file " + fifo, 2, "'" + fifo + "' is a pipe, not a regular file"},
        {"run --frames 1 --scene-file " + dir.string(), 2, "is a folder, not a regular file"},
    });
}

// The limit is inclusive: a file of 2000 bytes is refused at 1999 and read whole at 2000. The
// function is called directly, because the test needs to choose the limit.
TEST(HostileInput, RegularFileReadsStopAtTheLimit) {
    auto dir = test::freshDir();
    const std::string big = test::writeFile(dir / "big.txt", std::string(2000, 'x'));
    std::string bytes, error;
    EXPECT_FALSE(readRegularFile(big, bytes, error, 1999));
    EXPECT_EQ(error, "'" + big + "' is 2000 bytes, over the limit of 1999");
    EXPECT_TRUE(readRegularFile(big, bytes, error, 2000));
    EXPECT_EQ(bytes.size(), 2000u);
    // With no limit given the default applies. A missing file must give the system's own reason,
    // not a message about its size or kind.
    EXPECT_FALSE(readRegularFile((dir / "none").string(), bytes, error));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

// Builds a one-line scene of objects nested through their children lists. Each step adds two
// levels, an object and a list, on top of the two around them: depth 60 gives 2 + 120 = 122
// levels, under the limit of 128, while 64 would give 130.
std::string nestedChildren(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"format": 1, "objects": [)" + open + close + "]}";
}

// Nesting deep enough to overflow the stack of whatever walks it is refused
// on the text, before anything recurses into it.
TEST(HostileInput, DeepNestingIsRefusedWithFileAndPath) {
    auto dir = test::freshDir();
    // The column in the expected message follows from the text. The opening is 26 characters and
    // two levels; 63 steps of 27 characters bring it to level 128. The next brace is level 129, at
    // column 26 + 1701 + 1 = 1728.
    const std::string deep = test::writeFile(dir / "deep.json", nestedChildren(20000));
    // Lists alone are tried too, inside a tag. The first bracket is level 4 at column 48, so level
    // 129 is the 126th bracket, at column 47 + 126 = 173.
    const std::string brackets = test::writeFile(
        dir / "brackets.json", R"({"format": 1, "objects": [{"name": "A", "tag": )" + std::string(100000, '[') +
                                   std::string(100000, ']') + "}]}");
    const std::string ok = test::writeFile(dir / "ok.json", nestedChildren(60));
    const std::string limit = "nested deeper than 128 levels of lists and objects (the limit)";
    expectAll({
        {"run --frames 1 --scene-file " + deep, 2,
         deep + ": line 1, column 1728, at /objects/0/children/0/…/children/0/children/0: " + limit},
        {"run --frames 1 --scene-file " + brackets, 2, brackets + ": line 1, column 173, at /objects/0/tag/0/…/0/0/0/0: " + limit},
    });
    // 122 levels must still load: the check refuses what is over the limit, not nesting as such.
    Result r = run("run --frames 1 --scene-file " + ok);
    EXPECT_EQ(r.status, 0) << r.out;

    // The same deep scene inside a content folder gives the same column, but status 1: the build
    // list is fine, and validate reports the scene as an error it found.
    const auto content = dir / "content";
    test::writeFile(content / "build.json", R"({"scenes": ["Deep"]})");
    test::writeFile(content / "scenes" / "Deep.json", nestedChildren(20000));
    expectAll({{"validate --content " + content.string(), 1, "Deep.json: line 1, column 1728, at /objects/0/"}});
}

// A model nested 20,000 deep, as a .gltf and inside a .glb, is refused by
// validate and by the scene that names it, before the glTF parser recurses.
TEST(HostileInput, ADeepModelIsRefusedNotRecursedInto) {
    // The deep part sits in a node's extras, where glTF allows any JSON. The lists would therefore
    // be legal to a parser, and only the depth check can refuse them.
    std::string deep = R"({"asset": {"version": "2.0"}, "nodes": [{"extras": )";
    deep += std::string(20000, '[') + std::string(20000, ']') + "}]}";
    std::string glb = deep;
    while (glb.size() % 4) glb += ' ';
    // Gives the four bytes of a number in the machine's own order. A .glb is little-endian, so
    // this matches on little-endian machines.
    const auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The total length counts the 12-byte header and the 8-byte chunk header, hence 20 plus the
    // JSON. The JSON was padded with spaces to a multiple of 4 before this, as the format asks, so
    // both lengths include the padding.
    glb = "glTF" + word(2) + word(static_cast<std::uint32_t>(20 + glb.size())) +
          word(static_cast<std::uint32_t>(glb.size())) + "JSON" + glb;
    // Each model gets a content folder of its own, named after the file, so the two never stand
    // side by side under the one model name "deep".
    for (const auto& [file, bytes] : {std::pair{std::string("deep.gltf"), deep}, std::pair{std::string("deep.glb"), glb}}) {
        const auto content = test::freshDir() / file;
        test::writeFile(content / "build.json", R"({"scenes": ["S"]})");
        test::writeFile(content / "models" / file, bytes);
        // The scene names the model without an extension, so the same text finds the .gltf in one
        // round and the .glb in the other.
        test::writeFile(content / "scenes" / "S.json",
                        test::sceneJson(R"({"name": "A", "components": [{"type": "Model", "fields": {"model": "deep"}}]})"));
        const std::string limit = "nested deeper than 128 levels";
        // The same refusal has a different status by command: validate found an error in the
        // content, 1, while run could not load its scene, 2.
        expectAll({{"validate --content " + content.string(), 1, limit},
                   {"run --frames 1 --content " + content.string() + " --scene S", 2, limit}});
    }
}

// validate reads every model under models/: a pipe or a device there is an
// error with its reason, not a file skipped or a read that blocks.
TEST(HostileInput, ValidateReportsModelsThatAreNotFiles) {
    const auto content = test::freshDir() / "content";
    test::writeFile(content / "build.json", R"({"scenes": ["S"]})");
    // The scene is good and names no model, so the errors can only come from validate going
    // through the models folder by itself.
    test::writeFile(content / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
    std::filesystem::create_directories(content / "models");
    const std::string fifo = (content / "models" / "pipe.glb").string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = (content / "models" / "zero.gltf").string();
    // Removing a symbolic link takes away the link and not the device it points to. It has to go
    // first, because create_symlink throws when the name exists.
    std::filesystem::remove(zero);
    // The name looks like an ordinary model, so the kind of file has to be judged after following
    // the link.
    std::filesystem::create_symlink("/dev/zero", zero);
    // Both models are looked for in one output: validate must carry on after the first unreadable
    // one.
    Result r = run("validate --content " + content.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(fifo + ": cannot read the model: '" + fifo + "' is a pipe, not a regular file"));
    EXPECT_THAT(r.out, HasSubstr(zero + ": cannot read the model: '" + zero + "' is a character device"));
}

// A bare scene file name means the working folder, not the file system's root.
TEST(HostileInput, ABareSceneFileNameLooksBesideIt) {
    auto dir = test::freshDir();
    // The length of 44 is given because the header holds NUL bytes. Without it the string would
    // end at the first of them and the clip would not be a sound file.
    const std::string wav =
        std::string("RIFF\x34\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x10\0\0\0", 44) +
        std::string(16, '\x10');
    test::writeFile(dir / "audio" / "horn.wav", wav);
    auto scene = [](const std::string& clip) {
        return R"({"format": 1, "objects": [{"name": "Car", "components": [{"type": "AudioSource", "fields": {"clip": {"clip": ")" +
               clip + R"("}}}]}]})";
    };
    test::writeFile(dir / "Horn.json", scene("horn"));
    test::writeFile(dir / "Nope.json", scene("nope"));
    // The command runs inside the folder and gets a name with no directory part, so the clip can
    // be found only if the missing part is taken as the current folder.
    Result r = run("run --frames 1 --scene-file Horn.json", dir.string());
    EXPECT_EQ(r.status, 0) << r.out;
    r = run("run --frames 1 --scene-file Nope.json", dir.string());
    EXPECT_EQ(r.status, 2) << r.out;
    // The lone "." in the message shows which folder was searched: the clip is missing from the
    // right place, not looked for in the wrong one.
    EXPECT_THAT(r.out, HasSubstr("no clip \"nope\" (looked for audio/nope.wav and .json in ., "));
}

// Numbers beyond what the field holds are refused, never wrapped or made infinite.
TEST(HostileInput, NumbersOutOfRangeAreRefused) {
    auto dir = test::freshDir();
    // The argument is 2^32 + 5. Cut to 32 bits it would quietly become 5, a perfectly good value
    // for the call.
    const std::string button =
        R"({"name": "B", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"ref": "B"},
           "component": "StepLogger", "method": "Say", "arg": 4294967301}]}}, {"type": "StepLogger"}]})";
    // The other two cases work alike: layer 2^32 would wrap to layer 0, and 1e39 is a fine double
    // that turns infinite as a float. The name of a case is also its file name.
    struct Case {
        const char* name;
        std::string objects, message;
    } cases[] = {
        {"button argument", button, "field 'onClick[0].arg': expected a 32-bit whole number, got 4294967301"},
        {"layer", R"({"name": "A", "layer": 4294967296})", "expected a layer name or a number 0-31"},
        {"position", R"({"name": "A", "position": [1e39, 0, 0]})", "within the float range (about 3.4e38)"},
    };
    for (const Case& c : cases) {
        const std::string file =
            test::writeFile(dir / (std::string(c.name) + ".json"), R"({"format": 1, "objects": [)" + c.objects + "]}");
        // The path is quoted because a case name such as "button argument" puts a space in it.
        Result r = run("run --frames 1 --scene-file '" + file + "'");
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.name;
        EXPECT_THAT(r.out, HasSubstr(file + ": object '")) << c.name;
    }
    // This is 2^32 + 1, which would wrap to 1, the format the other scenes use, so the check has
    // to be made on the full number.
    const std::string format = test::writeFile(dir / "format.json", R"({"format": 4294967297, "objects": []})");
    // Past a double's range the reader itself stops: still with the place.
    const std::string huge =
        test::writeFile(dir / "huge.json", R"({"format": 1, "objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    // For 1e400 the place is where the reader stopped: the number covers columns 54 to 58, and the
    // message gives the last of them.
    expectAll({{"run --frames 1 --scene-file " + format, 2, "unsupported format 4294967297"},
               {"run --frames 1 --scene-file " + huge, 2,
                huge + ": line 1, column 58: at /objects/0/position/0: number overflow parsing '1e400'"}});
}

// Sizes, radii, lengths and masses below 0, and a loop's step of 0, are
// refused where they are written: the engine's components and a game's alike.
TEST(HostileInput, NegativeSizesAreRefused) {
    // All the cases go into one scene, so this also checks that loading collects each bad field
    // instead of stopping at the first. The message prints the value as parsed, not as typed:
    // -1e-3 comes back as -0.001.
    auto dir = test::freshDir();
    struct Case {
        std::string type, field, value, message;
    } cases[] = {
        {"BoxCollider", "size", "[1, -1, 1]", "must not be negative, got [1,-1,1]"},
        {"SphereCollider", "radius", "-0.5", "must not be negative, got -0.5"},
        {"CapsuleCollider", "radius", "-1", "must not be negative, got -1"},
        {"CapsuleCollider", "height", "-2", "must not be negative, got -2"},
        {"WheelCollider", "radius", "-0.3", "must not be negative, got -0.3"},
        {"WheelCollider", "suspensionDistance", "-0.1", "must not be negative, got -0.1"},
        {"WheelCollider", "mass", "-20", "must not be negative, got -20"},
        {"RigidBody", "mass", "-1", "must not be negative, got -1"},
        {"BoxCollider2D", "size", "[-1, 1]", "must not be negative, got [-1,1]"},
        {"CircleCollider2D", "radius", "-1e-3", "must not be negative, got -0.001"},
        {"TextLabel", "fontSize", "-12", "must not be negative, got -12"},
        {"Camera", "orthographicSize", "-5", "must not be negative, got -5"},
        {"Shape", "size", "[1, 1, -1]", "must not be negative, got [1,1,-1]"},
        {"AudioSource", "maxDistance", "-500", "must not be negative, got -500"},
        {"CameraOrbit", "minDistance", "-1", "must not be negative, got -1"},
        {"Waypoints", "waypointSize", "-1", "must not be negative, got -1"},
        {"CarObject", "brushExplanationDistance", "0", "must be above 0, got 0"},
    };
    std::string objects;
    // Case i becomes object "O" plus i, with a comma before each but the first. The index in the
    // name ties an error in the shared output to its case.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        objects += (i ? ", " : "") + std::string(R"({"name": "O)") + std::to_string(i) +
                   R"(", "components": [{"type": ")" + cases[i].type + R"(", "fields": {")" + cases[i].field +
                   R"(": )" + cases[i].value + "}}]}";
    const std::string file = test::writeFile(dir / "negative.json", test::sceneJson(objects));
    Result r = run("run --frames 1 --scene-file " + file);
    EXPECT_EQ(r.status, 2) << r.out;
    // The whole message is matched from file to value, since the same "must not be negative"
    // stands in the output many times and would prove nothing alone.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THAT(r.out, HasSubstr(file + ": object 'O" + std::to_string(i) + "', component '" + cases[i].type +
                                     "', field '" + cases[i].field + "': " + cases[i].message))
            << cases[i].type;

    // Scene S is good and does not use the template, so the error shows that validate also reads
    // templates no scene names.
    const auto content = dir / "content";
    test::writeFile(content / "build.json", R"({"scenes": ["S"]})");
    test::writeFile(content / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
    test::writeFile(
        content / "templates" / "ball.json",
        R"({"format": 1, "root": {"name": "b", "components": [{"type": "SphereCollider", "fields": {"radius": -1}}]}})");
    expectAll({{"validate --content " + content.string(), 1,
                "templates/ball.json: object 'b', component 'SphereCollider', field 'radius': must not be negative, "
                "got -1"}});
}

// Values past which the engine's arithmetic breaks, names no path can reach
// and a second body on one object: each refused where it is written.
TEST(HostileInput, ValuesThatWouldBreakTheEngineAreRefused) {
    auto dir = test::freshDir();
    // Makes object A with a single component and the given fields, for the cases where one field
    // is at fault. Cases about names or about two components write their JSON out.
    const auto one = [](const std::string& type, const std::string& fields) {
        return R"({"name": "A", "components": [{"type": ")" + type + R"(", "fields": {)" + fields + "}}]}";
    };
    // Some limits lie well inside what the type holds: a mass of 3e38 fits a float, yet is refused
    // above 1000000. The case with only burstMin 12 is checked against the default burstMax of 10,
    // so a pair has to be compared after defaults are filled in. One NUL is a JSON escape inside a
    // name, the other a real byte added as a char, since a "\0" literal would add nothing.
    struct Case {
        const char* name;
        std::string scene, message;
    } cases[] = {
        {"mass", test::sceneJson(one("RigidBody", R"("mass": 3e38)")),
         "object 'A', component 'RigidBody', field 'mass': must be at most 1000000, got 3e+38"},
        {"drag", test::sceneJson(one("RigidBody", R"("drag": 3e38)")),
         "object 'A', component 'RigidBody', field 'drag': drag must be at most 10000"},
        {"burst", test::sceneJson(one("ParticleEffect", R"("burstMax": 2147483647)")),
         "component 'ParticleEffect', field 'burstMax': must be at most 10000, got 2147483647"},
        {"burst order", test::sceneJson(one("ParticleEffect", R"("burstMin": 5, "burstMax": 2)")),
         "component 'ParticleEffect', field 'burstMin': burstMin 5 is above burstMax 2"},
        {"burst order by default", test::sceneJson(one("ParticleEffect", R"("burstMin": 12)")),
         "field 'burstMin': burstMin 12 is above burstMax 10"},
        {"lifetime", test::sceneJson(one("ParticleEffect", R"("lifetime": -1)")),
         "field 'lifetime': must not be negative, got -1"},
        {"step", R"({"format": 1, "physics": {"step": 1e-9}, "objects": []})",
         "field 'physics.step': expected seconds per physics step, from 0.0001 to 1, got 1e-09"},
        {"no objects", R"({"format": 1})", "field 'objects': missing: the scene's list of objects"},
        {"empty name", test::sceneJson(R"({"name": ""})"), "field 'name': an object's name must be non-empty"},
        {"slash", test::sceneJson(R"({"name": "A/B"})"), "with no \"/\" and no NUL, got \"A/B\""},
        {"nul", test::sceneJson(R"({"name": "A\u0000B"})"), "with no \"/\" and no NUL"},
        {"two bodies", test::sceneJson(R"({"name": "A", "components": [{"type": "RigidBody"}, {"type": "RigidBody"}]})"),
         "object 'A', component 'RigidBody': a second RigidBody on one object (it takes one)"},
        {"model and shape", test::sceneJson(R"({"name": "A", "components": [{"type": "Shape"}, {"type": "Model"}]})"),
         "object 'A', component 'Model': a Model and a Shape on one object: the Shape would draw a placeholder"},
        {"raw nul", std::string(R"({"format": 1, "objects": []})") + '\0', "line 1: a NUL byte, which JSON text cannot hold"},
    };
    for (const Case& c : cases) {
        const std::string file = test::writeFile(dir / (std::string(c.name) + ".json"), c.scene);
        // Quoted for the shell, as case names such as "burst order" have spaces in them.
        Result r = run("run --frames 1 --scene-file '" + file + "'");
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.out;
        // The file name is checked apart from the message, because some of the expected fragments
        // start in the middle of the line.
        EXPECT_THAT(r.out, HasSubstr(file + ": ")) << c.name;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.name << "\n" << r.out;
    }
}

// The build list's layers are the game's own: 8-31, one name each, none of
// the engine's names.
TEST(HostileInput, TheBuildListsLayersAreTheGamesOwn) {
    auto dir = test::freshDir();
    // Each case breaks one rule: a number in the engine's range, a name the engine uses, a number
    // given to two names, and an empty name. In the third the error falls on Sky, because Ground
    // already holds 8.
    struct Case {
        std::string layers, message;
    } cases[] = {
        {R"({"Ground": 7})", "field 'layers.Ground': expected a number 8-31 (0-7 are the engine's), got 7"},
        {R"({"Default": 8})", "field 'layers.Default': \"Default\" is the engine's layer 0"},
        {R"({"Ground": 8, "Sky": 8})", "field 'layers.Sky': layer 8 is named \"Ground\" already"},
        {R"({"": 9})", "field 'layers.': a layer needs a name"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto content = dir / std::to_string(i);
        test::writeFile(content / "build.json", R"({"scenes": ["S"], "layers": )" + cases[i].layers + "}");
        test::writeFile(content / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
        // Status 2 and not 1, although the command is validate: without a readable build list it
        // does not get as far as checking content.
        expectAll({{"validate --content " + content.string(), 2, (content / "build.json").string() + ": " + cases[i].message}});
    }
    const auto nul = dir / "nul";
    // The NUL is added as a char, which keeps it in the string. It follows JSON that is complete,
    // so a reader that stops at the closing brace would miss it.
    test::writeFile(nul / "build.json", std::string(R"({"scenes": ["S"]})") + '\0');
    test::writeFile(nul / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
    expectAll({{"validate --content " + nul.string(), 2, "build.json: line 1: a NUL byte"}});
}

// nlohmann::json keeps the last of two equal keys; every file the game reads
// refuses the second instead, naming the file and the key's JSON path.
TEST(HostileInput, ADuplicatedKeyIsRefusedInEveryFile) {
    // The good scene and the good clip that each round starts from. They have no repeated key, so
    // a refusal comes from the one file a case replaces.
    const std::string scene = test::sceneJson(R"({"name": "A"})");
    const std::string clip = R"({"format": 1, "layers": [{"wave": "sine", "duration": 0.1}]})";
    struct Case {
        std::string file, text;
        int status;  // of `validate`: 2 when the build list cannot be read, 1 for any other file
        std::string message;
    } cases[] = {
        {"build.json", R"({"scenes": ["S"], "scenes": ["S"]})", 2,
         "build.json: at /scenes: the key \"scenes\" is written twice in one object"},
        {"build.json", R"({"scenes": ["S"], "layers": {"Ground": 8, "Ground": 9}})", 2,
         "build.json: at /layers/Ground: the key \"Ground\""},
        {"scenes/S.json", R"({"format": 1, "objects": [{"name": "A", "name": "B"}]})", 1,
         "scenes/S.json: at /objects/0/name: the key \"name\" is written twice"},
        {"scenes/S.json",
         R"({"format": 1, "objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Shape", "fields": {"size": [1, 1, 1], "color": [1, 0, 0], "size": [2, 2, 2]}}]}]}]})",
         1, "scenes/S.json: at /objects/0/children/0/components/0/fields/size: the key \"size\" is written twice"},
        {"scenes/S.json", R"({"format": 1, "objects": [], "ab": 1, "a\u0062": 2})", 1,
         "scenes/S.json: at /ab: the key \"ab\" is written twice"},
        {"templates/t.json", R"({"format": 1, "root": {"name": "t", "active": true, "active": false}})", 1,
         "templates/t.json: at /root/active: the key \"active\""},
        {"audio/beep.json", R"({"format": 1, "layers": [{"wave": "sine", "duration": 0.1, "wave": "noise"}]})", 1,
         "audio/beep.json: at /layers/0/wave: the key \"wave\""},
        {"scenes/S.json",
         R"({"format": 1, "objects": [], ")" + std::string(5000, 'k') + R"(": 1, ")" + std::string(5000, 'k') +
             R"(": 2})",
         1,
         "scenes/S.json: at /" + std::string(37, 'k') + "...: the key \"" + std::string(37, 'k') +
             "...\" is written twice"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto content = test::freshDir() / std::to_string(i);
        // A complete, good content folder is written anew for each case, so every kind of file is
        // there whichever one the case spoils.
        test::writeFile(content / "build.json", R"({"scenes": ["S"]})");
        test::writeFile(content / "scenes" / "S.json", scene);
        test::writeFile(content / "templates" / "t.json", R"({"format": 1, "root": {"name": "t"}})");
        test::writeFile(content / "audio" / "beep.json", clip);
        // Has to come after the good files, because it overwrites one of them with the text that
        // repeats a key.
        test::writeFile(content / c.file, c.text);
        Result r = run("validate --content " + content.string());
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out;
        // The message starts with the file's relative path, so joining it to the folder gives the
        // full path as printed, followed by the rest of the text.
        EXPECT_THAT(r.out, HasSubstr((content / c.message).string())) << c.file;
        // Only a scene is tried with run as well. There the same message must come with status 2,
        // since the scene cannot be loaded.
        if (c.file == "scenes/S.json") {
            r = run("run --frames 1 --content " + content.string() + " --scene S");
            EXPECT_EQ(r.status, 2) << r.out;
            EXPECT_THAT(r.out, HasSubstr(c.message)) << c.file;
        }
    }
}

// The build list names each scene once and has no keys but its own.
TEST(HostileInput, TheBuildListRefusesATwiceListedSceneAndUnknownKeys) {
    auto dir = test::freshDir();
    struct Case {
        std::string text, message;
    } cases[] = {
        {R"({"scenes": ["S", "T", "S"]})",
         "build.json: field 'scenes[2]': scene \"S\" is listed twice (first at scenes[0])"},
        {R"({"scenes": ["S"], "sceens": ["T"]})",
         "build.json: field 'sceens': unknown key (the build list has scenes and layers)"},
        {R"({"scenes": ["S"], "layers": {"Ground": 8}, "format": 1})", "build.json: field 'format': unknown key"},
    };
    // Both S and T are written for every case, so a missing scene file cannot be what the command
    // complains about.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto content = dir / std::to_string(i);
        test::writeFile(content / "build.json", cases[i].text);
        test::writeFile(content / "scenes" / "S.json", test::sceneJson(R"({"name": "A"})"));
        test::writeFile(content / "scenes" / "T.json", test::sceneJson(R"({"name": "A"})"));
        const std::string message = (content / cases[i].message).string();
        // Both commands read the build list before anything else they need here, so the message
        // and the status, 2, are the same for validate and run.
        expectAll({
            {"validate --content " + content.string(), 2, message},
            {"run --frames 1 --content " + content.string() + " --scene S", 2, message},
        });
    }
}

// Templates naming templates, ten thousand deep, stop at the nesting limit
// with the chain that led there, rather than recursing until the stack ends.
TEST(HostileInput, TemplatesNamingTemplatesStopAtTheNestingLimit) {
    auto dir = test::freshDir();
    // Gives a component whose "exp" field names another template. That field is the link of the
    // chain: reading one template leads to the next.
    const auto bullet = [](const std::string& next) {
        return R"({"type": "Tovrik.Bullet", "fields": {"exp": {"template": ")" + next + R"("}}})";
    };
    // Writes t0 to t9999, each naming the next. The last names t10000, which does not exist, but
    // the limit must stop the reading long before that: the expected chain ends at t127, the 128th
    // template.
    for (int i = 0; i < 10000; ++i)
        test::writeFile(
            dir / "templates" / ("t" + std::to_string(i) + ".json"),
            R"({"format": 1, "root": {"name": "x", "components": [)" + bullet("t" + std::to_string(i + 1)) + "]}}");
    // Two templates that name each other. No depth would be enough for them, and they must be
    // reported as a loop, with the names that close it, not as a chain that is too deep.
    test::writeFile(dir / "templates" / "loopA.json",
                    R"({"format": 1, "root": {"name": "a", "components": [)" + bullet("loopB") + "]}}");
    test::writeFile(dir / "templates" / "loopB.json",
                    R"({"format": 1, "root": {"name": "b", "components": [)" + bullet("loopA") + "]}}");
    // Writes a scene beside the templates folder, with one object whose component names the first
    // template, and returns its path. The object belongs to the nesting too, which is why the
    // error is placed on its field.
    const auto sceneNaming = [&](const std::string& name, const std::string& first) {
        return test::writeFile(dir / (name + ".json"),
                               test::sceneJson(R"({"name": "A", "components": [)" + bullet(first) + "]}"));
    };
    const std::string chain = sceneNaming("chain", "t0"), loop = sceneNaming("loop", "loopA");
    // The long chain is printed with its first and last four names and a mark between them, so the
    // message stays readable however deep the files go.
    expectAll({
        {"run --frames 1 --scene-file " + chain, 2,
         chain +
             ": object 'A', component 'Tovrik.Bullet', field 'exp': nested deeper than 128 levels of objects through "
             "templates (the limit): t0 → t1 → t2 → t3 → … → t124 → t125 → t126 → t127"},
        {"run --frames 1 --scene-file " + loop, 2, "template \"loopA\" contains itself: loopA → loopB → loopA"},
    });
}

// Bytes that are not UTF-8 are refused where they come in, so the dump,
// which is JSON, can always be written; a key stored by another tool that is
// not text is a damaged store, not a key "".
TEST(HostileInput, TextThatIsNotUtf8IsRefusedWhereItEnters) {
    auto dir = test::freshDir();
    const std::string run1 = "run --scene-file " + tinyScene + " --frames 2 ";
    const std::string latin = test::writeFile(dir / "latin.txt", "0.0 call Caf\xe9 StepLogger Ping\n");
    const std::string menu = test::writeFile(dir / "menu.txt", "0.0 call Logger StepLogger Ping\n0.1 button Men\xfc/Start\n");
    // All four are refused with status 2, before a frame runs, although the second script's bad
    // line is not due until 0.1 s.
    expectAll({
        {run1 + "--set '\xff=1' --dump -", 2, "--set: the key is not UTF-8 text"},
        {run1 + "--set 'caf\xe9=1' --dump -", 2, "--set: the key is not UTF-8 text"},
        {run1 + "--script " + latin, 2, latin + ":1: the line is not UTF-8 text"},
        {run1 + "--script " + menu, 2, menu + ":2: the line is not UTF-8 text"},
    });
    // The same bytes go in once as a BLOB and once cast to TEXT, because SQLite stores text
    // without checking its encoding. The third case is a key that is no value at all.
    for (const auto& [name, insert] :
         {std::pair{"blob", "INSERT INTO prefs VALUES (x'636166e9', 1)"}, std::pair{"latin", "INSERT INTO prefs VALUES (CAST(x'636166e9' AS TEXT), 1)"},
          // Another tool's table may leave out NOT NULL; SQLite then lets a NULL key in.
          std::pair{"null", "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); "
                            "INSERT INTO prefs VALUES (NULL, 1)"}}) {
        const std::string file = (dir / (std::string(name) + ".sqlite3")).string();
        std::filesystem::remove(file);
        // The command itself makes the store first, so its table is the real one and holds a good
        // row, coins, before the bad row is added behind its back.
        const Result made = run(run1 + "--prefs " + file + " --set coins=3");
        ASSERT_EQ(made.status, 0) << made.out;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, insert, nullptr, nullptr, nullptr), SQLITE_OK) << name;
        // Closed before the next run, so that nothing this test holds open can be the cause of the
        // failure.
        sqlite3_close(db);
        Result r = run(run1 + "--prefs " + file + " --dump -");
        // Any failure status will do here. What matters is that the file and the reason are named,
        // which the next two checks ask for.
        EXPECT_NE(r.status, 0) << name << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr(file)) << name;
        EXPECT_THAT(r.out, HasSubstr(std::string(name) == "null" ? "a row has no key (NULL)" : "a key is not UTF-8 text")) << name;
    }
}

// A picture is a file under content/: a path out of it is refused when the
// scene is read, and validate reads every picture a scene names.
TEST(HostileInput, PicturesStayInsideTheContentAndValidateReadsThem) {
    const auto content = test::freshDir() / "content";
    // Makes an object with an Image whose sprite is the given path. The four scenes differ in this
    // path alone: outside the content, not a picture, missing, and too large.
    const auto image = [](const std::string& sprite) {
        return R"({"name": "I", "components": [{"type": "Image", "fields": {"sprite": ")" + sprite + R"("}}]})";
    };
    test::writeFile(content / "build.json", R"({"scenes": ["Out", "Junk", "None", "Big"]})");
    test::writeFile(content / "scenes" / "Out.json", test::sceneJson(image("../outside.png")));
    test::writeFile(content / "scenes" / "Junk.json", test::sceneJson(image("images/junk.png")));
    test::writeFile(content / "scenes" / "None.json", test::sceneJson(image("images/none.png")));
    test::writeFile(content / "scenes" / "Big.json", test::sceneJson(image("images/big.png")));
    test::writeFile(content / "images" / "junk.png", "not a picture");
    // The length of 29 keeps the NUL bytes in the string. The file has no pixels at all, so the
    // size of 16384 a side in the expected message can only come from its header, before any
    // memory is set aside for the picture.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0", 29);
    test::writeFile(content / "images" / "big.png", huge);
    const std::string field = "object 'I', component 'Image', field 'sprite': ";
    // One run has to report all four scenes, so a picture that fails must not end the check.
    Result r = run("validate --content " + content.string());
    EXPECT_EQ(r.status, 1) << r.out;
    for (const std::string& message :
         {"Out.json: " + field + "expected a picture under content/ (no \"..\", no leading \"/\"), got \"../outside.png\"",
          "Junk.json: " + field + "the picture \"images/junk.png\": '" + (content / "images/junk.png").string() +
              "' is not a PNG picture",
          "None.json: " + field + "the picture \"images/none.png\": cannot read '",
          "Big.json: " + field + "the picture \"images/big.png\": '" + (content / "images/big.png").string() +
              "' is 16384 x 16384 pixels, over the limit of 4096 a side"})
        EXPECT_THAT(r.out, HasSubstr(message));
    // Leaving the content folder is a fault of the scene's text, so run refuses it as well, with
    // status 2, before the scene starts.
    expectAll({{"run --frames 1 --content " + content.string() + " --scene Out", 2, "got \"../outside.png\""}});
}

// Output that cannot be written whole is an error with a non-zero exit, not
// a run that claims it wrote the dump.
TEST(HostileInput, OutputThatCannotBeWrittenFailsTheRun) {
    const std::string run1 = "run --scene-file " + tinyScene + " --frames 1 ";
    // /dev/full opens normally and fails on writing with "no space left", so the error shows up
    // only if the result of the write, or of the final flush, is checked.
    expectAll({{run1 + "--dump /dev/full", 2, "the dump: cannot write '/dev/full' (No space left on device)"}});
    // The redirection stands before the 2>&1 that run() adds, so both streams go to the full
    // device and no message can come back. Only the exit status is left to check.
    EXPECT_NE(run(run1 + "--dump - >/dev/full").status, 0);
    // The same redirection to a device that takes everything must succeed, which shows that the
    // failure above is due to the device.
    EXPECT_EQ(run(run1 + "--dump - >/dev/null").status, 0);
}

// Every command reads its options alike: --help is usage and exit 0; a
// repeated, empty or clashing option is refused by name, never "the last
// one wins" or "ignored"; numbers are read whole.
TEST(HostileInput, CommandLinesAreReadStrictlyByEveryCommand) {
    const std::string frames = " --frames 1";
    // The quoted ' -1' reaches the command with its leading space; common C parsers skip the space
    // and wrap a negative number into a huge unsigned one. The seed of twenty nines is above 2^64
    // - 1, about 1.8e19, so it must be refused and not cut to the largest value.
    expectAll({
        {"run --scene Hub --scene Hub" + frames, 2, "minihaul run: --scene is given twice: give it once"},
        {"run --scene-file ''" + frames, 2, "minihaul run: --scene-file wants a value, got an empty one"},
        {"run --scene Hub --dump ''" + frames, 2, "--dump wants a value, got an empty one"},
        {"run --scene Hub --content ''" + frames, 2, "--content wants a value, got an empty one"},
        {"run --scene Hub --seed ' -1'" + frames, 2, "--seed wants a non-negative integer"},
        {"run --scene Hub --seed 99999999999999999999" + frames, 2, "--seed wants a non-negative integer"},
        {"run --scene Hub --seconds 1 --frames 2", 2, "give --seconds or --frames, not both"},
        {"bot arena --level 0", 2, "--level wants a level number of 1 to 100000, got 0"},
        {"bot arena --level 1 --all", 2, "minihaul bot: give --level or --all, not both"},
        {"validate --content", 2, "minihaul validate: --content needs a value"},
        {"bench --frobnicate 1", 2, "minihaul bench: unknown option --frobnicate"},
        {"games --ci --screenshots", 2, "give --ci or --screenshots, not both"},
        {"levels arena --check --check", 2, "--check is given twice"},
        {"layout --seconds 1 --seconds 2", 2, "minihaul layout: --seconds is given twice"},
        {"soak --reloads 1 --reloads 2", 2, "minihaul soak: --reloads is given twice"},
    });
    // Help has to work with nothing else given, so a command may not ask for its required options
    // first. The usage text is shared, and each command must print it.
    for (const char* command : {"run", "validate", "layout", "bot", "games", "levels", "soak", "bench", "play"}) {
        Result r = run(std::string(command) + " --help");
        EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
        EXPECT_THAT(r.out, HasSubstr("usage: minihaul COMMAND")) << command;
    }
    // The help states the upper limits of both run lengths, so a change to a limit has to be made
    // in that text too.
    EXPECT_THAT(run("run --help").out, HasSubstr("--seconds T (at most 10000000) | --frames N (at most 100000000)"));
    // minihaul-play, run by hand, takes play's options from its first argument.
    const std::string play = std::string(MINIHAUL_BIN) + "-play";
    EXPECT_EQ(runBinary(play, "--help").status, 0);
    // The message still begins with "minihaul play", although another program was started: both
    // report options in the same words. The upper bound here is 2^63 - 1, the largest signed
    // 64-bit number.
    Result r = runBinary(play, "--seed ' -1'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_THAT(r.out, HasSubstr("minihaul play: --seed wants a whole number of 0 to 2^63-1"));
}

// SQLite takes an empty file name as a private temporary database that vanishes when closed.
// Passed on, the option would seem to work while nothing was kept, so it is refused as an empty
// value.
TEST(HostileInput, AnEmptyPrefsNameIsNotAStoreInMemory) {
    expectAll({
        {"run --scene-file " + tinyScene + " --prefs ''", 2, "--prefs wants a value, got an empty one"},
        {"play --prefs ''", 2, "--prefs wants a value, got an empty one"},
    });
}

// Another process holds the write lock past the store's wait: the value
// waits in memory, each frame tries again, and what is left at exit is named.
TEST(HostileInput, ARefusedStoreIsRetriedEachFrameAndReportedAtExit) {
    auto dir = test::freshDir();
    const std::string file = (dir / "p.sqlite3").string();
    // The harness is used directly, because the lock must be taken and released between frames of
    // one run, which the command line offers no way to do.
    Harness h;
    std::string error;
    ASSERT_TRUE(h.openPrefsFile(file, error)) << error;
    ASSERT_TRUE(h.loadSceneFile(tinyScene));
    // A second connection plays the other process. SQLite's locks work between connections, so one
    // in this process blocks the store just as well.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. It comes after the
    // store is opened and the scene loaded, so only the saving below meets the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    h.prefs().setInt("coins", 7);
    // Two frames, so the save is tried again after a first refusal. The key must still be listed
    // once, not once for each attempt.
    h.step(2);
    // A refused save must not cost the game its value: reads go on giving 7 from memory while the
    // file lacks it.
    EXPECT_EQ(h.prefs().getInt("coins"), 7);
    EXPECT_EQ(h.prefs().unsavedKeys(), std::vector<std::string>{"coins"});
    // The report is made from the keys still waiting, so it can be asked for in the middle of a
    // run as well as at exit.
    EXPECT_EQ(h.unsavedPrefsReport(), "preferences file '" + file + "': not saved at exit: 'coins'");

    // Ends the transaction and frees the lock. One more frame is then enough for the waiting value
    // to be written, with no new setInt.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    h.step(1);
    EXPECT_TRUE(h.prefs().unsavedKeys().empty());
    EXPECT_EQ(h.unsavedPrefsReport(), "");
    sqlite3_stmt* s = nullptr;
    // Read through the other connection, because the harness would answer from memory. This proves
    // that the value reached the file.
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'coins'", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 7);
    // The statement has to be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
    // while one is open, and the connection would stay.
    sqlite3_finalize(s);
    sqlite3_close(other);
}

}  // namespace
}  // namespace mh
