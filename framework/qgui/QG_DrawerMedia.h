// What the GUI drawer needs of the models and movies it draws in widgets:
// QG_DrawerModel (implemented by the model registry's entries, QG_GuiModel)
// and QG_DrawerVideo (by the movie registry's entries, QG_GuiVideo). The
// drawer holds one reference of every registered entry (AddModel, AddVideo)
// and drops it with Release when it is destroyed; the registries open their
// entries through the two hooks below, which they install (null: nothing can
// be registered, AddModel and AddVideo answer -1). Main thread only.
#pragma once

#include "QC_Types.h"

class QG_GuiDrawer;
class QR_MainObject;

// The parameters of one queued model command.
struct QG_GuiModelEntry
{
	f64 myOrientation[4] = {0.0, 0.0, 0.0, 1.0}; // unit quaternion x, y, z, w (matrix flag)
	f32 myPosition[3] = {};
	f32 myHeading = 0.0f; // radians about the vertical axis
	f32 myPitch = 0.0f; // camera pitch, radians
	f32 myFieldOfView = 0.0f; // radians
	s32 myModel = -1;
	u32 myAmbientColor = 0;
	bool myMatrixFlag = false; // the quaternion is used instead of the heading
};

class QG_DrawerModel
{
public:
	// The registry's entry of the model file with one more reference, or null.
	static QG_DrawerModel* (*ourGetModel)(const char* aFileName);

	virtual ~QG_DrawerModel() {}
	// Drops the drawer's reference; the registry deletes the entry at the last.
	virtual void Release() = 0;
	// The model instance the drawer places, animates and renders.
	virtual QR_MainObject* GetObject() = 0;
};

class QG_DrawerVideo
{
public:
	// The registry's entry of the movie file with one more reference, or null.
	static QG_DrawerVideo* (*ourGetVideo)(const char* aFileName);
	// The global movie pause: every movie the drawer draws stays paused.
	static bool ourGlobalPauseFlag;

	virtual ~QG_DrawerVideo() {}
	virtual void Release() = 0;
	// The rectangle (screen fractions, left top right bottom) the next Render
	// fills; with the flag the movie fits it to its own aspect.
	virtual void Place(const f32 aRect[4], bool aKeepAspectFlag) = 0;
	virtual bool IsPaused() const = 0;
	virtual void Pause(bool aPauseFlag) = 0;
	// 0..1.
	virtual void SetVolume(f32 aVolume) = 0;
	virtual void SetFrame(s32 aFrame) = 0;
	// Queues, as the video command is queued (before the flush draws), the
	// texts shown over the movie placed in the rectangle: its due subtitle.
	virtual void QueueTexts(QG_GuiDrawer& aDrawer, const f32 aRect[4], bool aKeepAspectFlag)
	{
		(void)aDrawer;
		(void)aRect;
		(void)aKeepAspectFlag;
	}
	// Draws the current frame (inside the drawer's flush, device lock held).
	virtual void Render() = 0;
};
