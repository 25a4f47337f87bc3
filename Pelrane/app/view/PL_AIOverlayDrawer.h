// PL_AIOverlayDrawer: the text output of the match's developer overlays
// (PL_AIPlayerRenderer's panels and its AI label table) over the GUI
// drawer: each text at its normalised screen position with the first font,
// white where the overlay asks for the default colour. Without a GUI drawer
// nothing is printed and the line height is 0. Main thread only.
#pragma once

#include "PL_AIPlayerRenderer.h"

class PL_AIOverlayDrawer : public PL_AIPlayerRenderer::Drawer
{
public:
	static constexpr u32 ourDefaultColour = 0xFFFFFFFFu;

	void DrawText(f32 anX, f32 aY, const char* aText, f32 aScaleX, f32 aScaleY, u32 aColour) override;
	f32 GetLineHeight() const override;
};
