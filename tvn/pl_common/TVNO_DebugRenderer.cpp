#include "TVNO_DebugRenderer.h"

TVNO_DebugRenderer* TVNO_DebugRenderer::ourCurrent = nullptr;

TVNO_DebugRenderer* TVNO_DebugRenderer::GetCurrent()
{
	return ourCurrent;
}

void TVNO_DebugRenderer::SetCurrent(TVNO_DebugRenderer* aRenderer)
{
	ourCurrent = aRenderer;
}
