#pragma once
#include <string>
#include <string_view>

namespace gfx {

// A driver's compile log turned into lines of "<effect>:<line>: <where>:
// <what>", one per message, so that they point into the effect file: stage
// bodies are compiled under line directives that name the file as source 0
// (the code the effect format adds around them is source 1). Lines the
// driver gives without a place keep "<effect>: <where>: " in front.
std::string EffectFileMessages(std::string_view effectName, std::string_view where, std::string_view driverLog);

// Why an effect file gave no effect, on stderr line by line, in every kind
// of build: a damaged file must not pass for a missing picture. Several
// users load the same file, so a line already given is not repeated.
void ReportEffectFailure(std::string_view message);

}  // namespace gfx
