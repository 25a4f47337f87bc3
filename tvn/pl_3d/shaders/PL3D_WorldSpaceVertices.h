// Draws of world-space vertices with a colour and one texture set (x, y, z,
// ARGB colour, u, v as floats: 24 bytes, format 0x51; or with a normal after
// the position, format 0x59) through the default vertex shader, with the
// current view's matrices: the debug shapes, the explosion debris's sprites,
// the distortion meshes and the cables. Begin activates the shader's entry for them (null when
// the shader or the entry is missing: the draws then use whatever is
// current); End gives the entry back. Main thread, under the device lock.
#pragma once

#include "QC_Types.h"

struct QR_VertexShaderEntry;

// With aWorldUVSize above 0 the shader also hands the pixel stage a second
// texture set: the world x and z divided by aWorldUVSize (a texture laid
// over the map from its corner), as the unit tracks read their terrain
// texture.
QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices(u32 aFormat = 0x51, f32 aWorldUVSize = 0.0f);
void PL3D_EndWorldSpaceVertices(QR_VertexShaderEntry* anEntry);
// For a draw that comes every frame: the entry is asked of the shader the
// first time only and kept in aHeldEntry between frames (an entry that no
// mesh holds is otherwise compiled at each Begin and destroyed at each End);
// no End after each draw: the owner gives it back once, by
// PL3D_EndWorldSpaceVertices, when it goes.
QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices(QR_VertexShaderEntry*& aHeldEntry, u32 aFormat, f32 aWorldUVSize);

// The world matrix (16 floats, rows, the translation last) of the object
// being drawn: the world-view matrix the model's mesh preparation publishes
// (QR_View::ourCurrentWorldView) times the current view camera's world
// matrix. False, aMatrixOut untouched, without either.
bool PL3D_GetCurrentObjectWorldMatrix(f32 (&aMatrixOut)[16]);
