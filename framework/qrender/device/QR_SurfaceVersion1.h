// The reader of version-1 surface files, the older line-oriented ".sur"
// format that the renderer without a device loads (its LoadSurface calls
// QR_LoadSurfaceVersion1). It fills what the engine reads without a device:
// the default textures with their frames (loaded as textures so that their
// memory counts), the normal and fade pass sets (alpha test, depth write,
// fog colour, texture remap), the sort flag and whether constants are used.
// The combiner instructions are checked and dropped.
//
// File format (one item per line, read by QF_File::ReadLine: trailing
// blanks and "//" comments dropped; a key is matched at the start of its
// line ignoring case and its value starts one character after it):
//
//   VERSION 1
//   NUM_DEFAULT_TEXTURES n
//   n lines: TEXTURE|BUMPMAP|CUBEMAP <name>          one frame at 1.0
//            TEXTURE|BUMPMAP <count> <names...> <fps> an animation
//                            (kind 0, 1; a CUBEMAP line keeps no name)
//   NUM_CONFIGS m              below 1: refused
//   CONFIG
//   CONFIG_FLAGS <flags>       "SORT": sort flag; "FADE": a normal and a fade
//                              pass block follow, otherwise one block serves
//                              as both
//   pass block:
//     NUM_PASSES n             not used
//     FRAMEBUFFERBLENDING OFF|<two or more words>
//     ALPHATEST OFF|ALWAYS|NEVER|<comparison> <reference>
//     ZWRITE DEFAULT|ON|OFF
//     FOGCOLOR DEFAULT|<hex colour>
//     NUM_REMAP_ENTRIES r      then r lines "<slot> [DOT3CALC|DOT3TEX]"; a
//                              slot above 15 shortens the table by one
//     NUM_INSTRUCTIONS q       then q lines "<op>_CLAMP <dest> <src1..3>"
//
// Bounds: every word is read into fixed room and a longer one refuses the
// file; a frame name holds up to 255 characters; a remap slot is at least 0
// and the texture slots never outnumber the default textures; records are
// made for every default texture read.
//
// Threads: the caller holds the renderer's device lock, as for every
// surface load; the reader keeps no state of its own between calls.
#pragma once

#include "QC_Types.h"

class QR_Surface;

// Empties aSurface and reads the file it names (the names "INTERNAL_SOLID"
// and "INTERNAL_ALPHA" make the two system surfaces without a file). False
// with renderer error 1 when the file does not open, 5 on a missing key or a
// bad value (logged), each with the surface's name as the error detail; the
// surface keeps what was stored before the failure.
[[nodiscard]] bool QR_LoadSurfaceVersion1(QR_Surface* aSurface);
