// Fixed-size integer and float names used throughout the engine.
// File and wire formats are described with these, so their sizes never change.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint8_t u8;
typedef std::uint16_t u16;
typedef std::uint32_t u32;
typedef std::uint64_t u64;
typedef std::int8_t s8;
typedef std::int16_t s16;
typedef std::int32_t s32;
typedef std::int64_t s64;
typedef float f32;
typedef double f64;

static_assert(sizeof(f32) == 4 && sizeof(f64) == 8, "IEEE floats expected");

// Number of elements of a fixed array.
template <typename T, std::size_t N>
constexpr std::size_t QC_ArraySize(const T (&)[N]) { return N; }
