// The numbered listing of a shader's source that the pixel-shader error
// reports of the device back ends carry: one "%2d: %s\n" line per source
// line, counted from 1. Every line is numbered, empty ones too, so that the
// numbers are those of the compiler's messages. A carriage return ending a
// line is left out. Pure; any thread.
#pragma once

#include <string>

[[nodiscard]] std::string QR_NumberShaderLines(const char* aSource);
