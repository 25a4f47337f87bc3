/*
 * Forwards each debug drawing call to the current PL3D_Render, looked up anew every time, so calls
 * made before it exists or after it is gone do nothing. Script messages take another path: they
 * are stored here and also passed to the script debug screen if there is one.
 */
#include "PL_GameRenderer.h"

#include "PL3D_Render.h"
#include "PL_NetworkText.h"
#include "PL_PythonDebugHandler.h"
#include "QC_Image.h"

#include <cstring>
#include <vector>

void PL_GameRenderer::DebugMessage(const char* aText)
{
	// A null text still adds an empty line, so the line count matches the number of messages until
	// the limit is reached.
	myScriptLines.emplace_back(aText ? aText : "");
	if (PL_PythonDebugHandler* screen = PL_PythonDebugHandler::GetInstance())
		screen->AddLine(PL_NetworkText::Widen(aText ? aText : "").c_str());
	while (myScriptLines.size() > MAX_SCRIPT_LINES)
		myScriptLines.pop_front();
}

void PL_GameRenderer::DrawGroundCircle(const QC_Vector3f& aCentre, float aRadius, float aLineWidth, u32 aColour)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->DrawGroundCircle(aColour, aCentre.x, aCentre.y, aCentre.z, aRadius, aLineWidth, 0);
}

void PL_GameRenderer::DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aStartColour, u32 anEndColour,
	bool anOnTopFlag)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->DrawThickLine(aStart, anEnd, aWidth, aStartColour, anEndColour, anOnTopFlag);
}

void PL_GameRenderer::DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aColour)
{
	// One colour for both ends, and not drawn on top.
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->DrawThickLine(aStart, anEnd, aWidth, aColour, aColour, false);
}

void PL_GameRenderer::DrawSphere(float aX, float aY, float aZ, float aRadius, u32 aColour, u32 aFlags)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->DrawSphere(aColour, aX, aY, aZ, aRadius, aFlags != 0);
}

void PL_GameRenderer::DrawBox(const QC_Matrix44& aWorld, const QC_Vector3f& aHalfExtents, u32 aColour, u32 aFlags)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->DrawBox(aColour, aHalfExtents, aWorld, aFlags != 0);
}

void PL_GameRenderer::DrawText(const QC_Vector3f& aPosition, const char* aText)
{
	if (PL3D_Render* render = PL3D_Render::GetInstance(); render && aText)
	{
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		// The text goes in as an argument, not as the format, so a percent sign in it is printed
		// as it stands.
		render->PrintWorldText(0xFFFFFFFFu, position, "%s", aText);
	}
}

void PL_GameRenderer::DrawScreenBitmap(const QC_Image* aBitmap, float aLeft, float aTop, float aRight, float aBottom)
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	// The sizes are divisors further down, so a zero width or height has to end here.
	if (!render || !aBitmap || render->GetWidth() == 0 || render->GetHeight() == 0)
		return;
	// The image's pixels (24 bits R, G, B or 32 bits A, R, G, B) as
	// 0xAARRGGBB words.
	const s32 bytes = aBitmap->myBytesPerPixel;
	if (bytes != 3 && bytes != 4)
		return;
	std::vector<u32> pixels(size_t(aBitmap->myWidth) * size_t(aBitmap->myHeight));
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		// Pixels are read as one packed run, without padding between rows.
		const u8* p = aBitmap->myData + i * size_t(bytes);
		// Three bytes 10 20 30 (hex) become 0xFF102030, opaque; with four bytes the first is the
		// alpha.
		pixels[i] = bytes == 4 ? (u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3]))
							   : (0xFF000000u | u32(p[0]) << 16 | u32(p[1]) << 8 | u32(p[2]));
	}
	const f32 width = f32(render->GetWidth());
	const f32 height = f32(render->GetHeight());
	// Pixels become fractions of the target: a left edge of 200 on a target 800 wide gives 0.25.
	const f32 rect[4] = {aLeft / width, aTop / height, aRight / width, aBottom / height};
	render->AddAppBitmap(pixels.data(), aBitmap->myWidth, aBitmap->myHeight, rect);
}

void PL_GameRenderer::DrawSelected()
{
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		myMapDrawers.Draw(*render);
}
