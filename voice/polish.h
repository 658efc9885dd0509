// What recognised speech becomes before it is typed: lower case with a capital first letter,
// then the engine's sentence fixing (tone placement, hook/tilde confusion, corrections).
#pragma once

#include <string>

namespace zelvan {

// Main thread only: the fixing engine is one of its own, made on first use and kept.
std::string polishVoiceText(const std::string &text);

}  // namespace zelvan
