/*
 * Gives each drawing call of the debug renderer interface an empty body, so callers can draw
 * without testing for a renderer; the parameters stay unnamed because nothing reads them, and no
 * call keeps any state.
 */
#include "TVNO_NullDebugRenderer.h"

void TVNO_NullDebugRenderer::DrawGroundCircle(const QC_Vector3f&, float, float, u32) {}
void TVNO_NullDebugRenderer::DrawLine(const QC_Vector3f&, const QC_Vector3f&, float, u32, u32, bool) {}
void TVNO_NullDebugRenderer::DrawLine(const QC_Vector3f&, const QC_Vector3f&, float, u32) {}
void TVNO_NullDebugRenderer::DrawText(const QC_Vector3f&, const char*) {}
void TVNO_NullDebugRenderer::DrawScreenBitmap(const QC_Image*, float, float, float, float) {}
void TVNO_NullDebugRenderer::DebugMessage(const char*) {}
void TVNO_NullDebugRenderer::DrawSphere(float, float, float, float, u32, u32) {}
void TVNO_NullDebugRenderer::DrawBox(const QC_Matrix44&, const QC_Vector3f&, u32, u32) {}
