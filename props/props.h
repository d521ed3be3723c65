#pragma once
// Scenery props and obstacle-course hazards, with the course character kit.
namespace mh {

// Registers every component type of props/ (once).
void registerPropsTypes();

}  // namespace mh
