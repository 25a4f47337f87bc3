// QG_DrawerStandIn: the stand-in for the GUI drawer (the queued drawer with
// skins and fonts, built later). It is the small interface through which the
// manager, the GUIs and the widgets reach the drawer: the skin's prefab and
// font indices, GUI textures, and the queue of prefab, texture and custom
// draw commands. The drawer will implement it and replace the name.
//
// There is one drawer for the process (GetInstance, null when none). Create
// returns it when it exists and otherwise makes one from the skin file
// through the installed creator (null without one). Main thread only; the
// queue is drawn at the drawer's flush, in queue order, under the renderer's
// device lock.
#pragma once

#include "QC_Types.h"

class QC_Image;
class QG_CustomDraw;

class QG_DrawerStandIn
{
public:
	// Makes a drawer from a skin file; null on failure.
	typedef QG_DrawerStandIn* (*Creator)(const char* aSkinFile);

	static QG_DrawerStandIn* GetInstance() { return ourInstance; }
	// The existing drawer, else one from the creator (which becomes the
	// instance), else null.
	static QG_DrawerStandIn* Create(const char* aSkinFile);
	static void SetCreator(Creator aCreator) { ourCreator = aCreator; }
	// Installs aDrawer as the process's drawer (null removes it; not owned).
	static void SetInstance(QG_DrawerStandIn* aDrawer) { ourInstance = aDrawer; }

	virtual ~QG_DrawerStandIn() {}

	// The skin's prefab of that name: 0 for an empty name, and 0 after the line
	// "MISSING PREFAB: %s" for an unknown one.
	virtual s32 GetPrefabIndex(const char* aName) = 0;
	// The font of that name: 0 for an empty name, and 0 after the line
	// "Could not find font \"%s\", using #0" for an unknown one.
	virtual s32 GetFontIndex(const char* aName) = 0;
	// The GUI texture of a file; -1 when it cannot be loaded.
	virtual s32 LoadTexture(const char* aFileName) = 0;
	// A GUI texture made from an image held in memory under aName; -1 on failure.
	virtual s32 SetTextureFromImage(const char* aName, const QC_Image* anImage) = 0;
	// Queue a prefab over the rectangle (screen fractions, left top right bottom).
	virtual void DrawPrefab(const f32 aRect[4], s32 aPrefab, u32 aColor) = 0;
	// Queue a texture over the rectangle with a rotation in radians.
	virtual void DrawTexture(const f32 aRect[4], s32 aTexture, u32 aColor, f32 aRotation) = 0;
	// Queue a custom draw: at the flush the drawer calls the widget's
	// DrawCustom with aCustomFlag.
	virtual void DrawCustom(const f32 aRect[4], QG_CustomDraw* aWidget, bool aCustomFlag) = 0;

private:
	static QG_DrawerStandIn* ourInstance;
	static Creator ourCreator;
};
