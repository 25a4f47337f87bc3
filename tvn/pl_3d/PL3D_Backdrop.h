// PL3D_Backdrop: the moving picture drawn behind the front-end menus and the
// cutscenes in place of a world. The render layer draws the one it holds
// each frame and tells it when the render settings change; the state that
// made it (the idle state, the cutscene state) owns it.
//
// Deleting a backdrop by any route clears the render layer's pointer to it
// (ourRenderSlot), so the layer never keeps a deleted backdrop.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

class PL3D_Backdrop
{
public:
	PL3D_Backdrop() = default;
	virtual ~PL3D_Backdrop();
	PL3D_Backdrop(const PL3D_Backdrop&) = delete;
	PL3D_Backdrop& operator=(const PL3D_Backdrop&) = delete;

	// Every backdrop ignores it.
	virtual void Notify(s32 /*aFirst*/, s32 /*aSecond*/) {}
	// The render settings (resolution and the like) have changed.
	virtual void OnSettingsChanged() {}
	virtual void Render() {}
	// The backdrop has played to its end.
	virtual bool IsFinished() = 0;

	// The render layer's pointer to the backdrop it draws: the layer points
	// this at its member while it exists, and a backdrop's destruction
	// clears the member when it points to that backdrop.
	static inline PL3D_Backdrop** ourRenderSlot = nullptr;
};
