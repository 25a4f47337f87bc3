// Draws of world-space vertices with a colour and one texture set (x, y, z,
// ARGB colour, u, v as floats: 24 bytes) through the default vertex shader,
// with the current view's matrices: the debug shapes and the explosion
// debris's sprites. Begin activates the shader's entry for them (null when
// the shader or the entry is missing: the draws then use whatever is
// current); End gives the entry back. Main thread, under the device lock.
#pragma once

struct QR_VertexShaderEntry;

QR_VertexShaderEntry* PL3D_BeginWorldSpaceVertices();
void PL3D_EndWorldSpaceVertices(QR_VertexShaderEntry* anEntry);
