// TVNP_ProducerCameraWidget: one picture of the producer's camera array. It
// renders the world from a camera of its own now and then into a texture of
// its pixel size (the frame cache) and draws that texture every frame, with
// up to three labels, its position number and, for a widget that looks at a
// place, a corner button. A click on the picture moves the main game camera
// to the widget's camera (JumpTo); the corner button makes the main camera
// orbit the widget's focus point (the camera array handles the clicks).
//
// The subclasses say which cameras they have and what the labels read:
// TVNP_ProducerDivizizarCameraWidget (the broadcast picture),
// TVNP_ProducerStoredCameraWidget, TVNP_ProducerCommandPointCameraWidget,
// TVNP_ProducerSupportCameraWidget and TVNP_ProducerMegaMapCameraWidget.
//
// The camera array (TVNP_ProducerCameraGrid) creates, places, schedules and
// draws the widgets; they are children of the producer's GUI. A widget reads
// the view through the array's links (TVNP_ProducerCameraLinks), which must
// outlive it. Times are seconds of QI_Time::ourCurrentTime; rectangles are
// screen fractions. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QG_Widget.h"

class PLP_TvnCamera;
class QR_Camera;
class QR_SurfaceInstance;
class QR_Texture;
class TVNP_ProducerViewRenderer;
struct TVNP_ProducerCameraLinks;
struct TVNP_ProducerCameraState;

class TVNP_ProducerCameraWidget : public QG_Widget
{
public:
	// The widget creation record: the GUI that owns the array (the parent),
	// the rectangle in GUI units (a 1024 x 768 screen), the links and a
	// value of the creator's.
	struct CreateInfo
	{
		QG_Gui* myGui = nullptr;
		s32 myId = 0;
		f32 myRect[4] = {0.0f, 0.0f, 160.0f, 120.0f}; // x, y, width, height
		const TVNP_ProducerCameraLinks* myLinks = nullptr;
		s32 myValue = 0;
	};

	// The refresh period a new widget starts with.
	static constexpr s32 ourInitialRefreshPeriod = 9;

	explicit TVNP_ProducerCameraWidget(const CreateInfo& anInfo);
	~TVNP_ProducerCameraWidget() override;

	// --- The operations the subclasses answer.
	virtual bool GetCamera(TVNP_ProducerCameraState& aStateOut) = 0;
	virtual bool GetSecondCamera(TVNP_ProducerCameraState& /*aStateOut*/) { return false; }
	// Moves the main camera to camera 0 or 1; false when that camera does
	// not answer.
	virtual bool JumpTo(s32 aCamera);
	virtual bool GetFocusPoint(QC_Vector3f& /*aPointOut*/) { return false; }
	virtual bool GetUpperLabel(QC_Str<char16_t>& /*aTextOut*/, u32& /*aColourOut*/) { return false; }
	virtual bool GetLowerLabel(QC_Str<char16_t>& /*aTextOut*/, u32& /*aColourOut*/) { return false; }
	virtual bool GetCornerLabel(QC_Str<char16_t>& /*aTextOut*/, u32& /*aColourOut*/) { return false; }
	// Red, green, blue, alpha (0 to 1).
	virtual void GetTint(f32 (&aColourOut)[4]);
	virtual void GetFlashColour(f32 (&aColourOut)[4]);
	virtual bool SkipFrameCacheRender() { return false; }

	// --- Frame cache and drawing.
	// Renders the frame cache when it is due (dirty, broadcast, or the
	// countdown at 0), with the renderer given or the default one.
	void UpdateFrameCache();
	void UpdateFrameCache(TVNP_ProducerViewRenderer& aRenderer);
	// The cached picture over aRect (x, y, width, height), then the flash;
	// counts the refresh countdown down.
	void DrawFrame(const f32 (&aRect)[4]);
	void DrawFrame(const f32 (&aRect)[4], TVNP_ProducerViewRenderer& aRenderer);
	// The three labels and the number (the GUI drawer's queue).
	void DrawLabels();
	// The corner button, when the widget has a focus point and a button bar
	// exists.
	void DrawFocusButton();
	// The main camera orbits this widget's focus point, owned by its id.
	bool IsMainCameraOrbitingHere();
	// The corner button: x0, y0, x1, y1 (screen fractions).
	void GetFocusButtonRect(f32 (&aRectOut)[4]);

	// The number shown on the picture ("%i", rebuilt when it changes).
	void SetNumber(s32 aNumber);
	s32 GetNumber() const { return myNumber; }
	const QC_Str<char16_t>& GetNumberText() const { return myNumberText; }
	bool HasFrameCache() const { return myFrameCache != nullptr; }
	QR_Texture* GetFrameCache() const { return myFrameCache; }
	const TVNP_ProducerCameraLinks& GetLinks() const { return *myLinks; }

	// A colour quadruple as an ARGB word (each component x 255 + 0.5, down,
	// at most 255).
	static u32 ToArgb(const f32 (&aColour)[4]);
	// The pixel rectangle {x, y, width, height} of a rectangle of screen
	// fractions on a target of aWidth x aHeight.
	static void ToPixels(f32 aLeft, f32 aTop, f32 aRight, f32 aBottom, s32 aWidth, s32 aHeight, s32 (&aRectOut)[4]);
	// The rows of the two pictures of a two-camera frame cache of aHeight
	// pixels: {first row, end row} each, the end excluded.
	static void GetSplitRows(s32 aHeight, s32 (&anUpperOut)[2], s32 (&aLowerOut)[2]);
	// aCamera (a copy of the world's) with a state's pose and field of view
	// over the pixel viewport {x, y, width, height}, its projection updated.
	static void PlaceRenderCamera(QR_Camera& aCamera, const TVNP_ProducerCameraState& aState, const s32 (&aViewport)[4]);

	// "Producer.ShowCameraNumbers" (registered by the camera manager).
	static inline bool ourShowCameraNumbersFlag = true;

	s32 myCreateInfoValue;
	s32 myRefreshCountdown = 0;
	s32 myRefreshPeriod = ourInitialRefreshPeriod;
	bool myDirtyFlag = true;
	s32 mySortKey = 0;

protected:
	// The camera state with its height raised to the camera floor and the
	// main camera's field of view for that height.
	void PrivPlaceAboveFloor(TVNP_ProducerCameraState& aState) const;
	// The main camera (null without one).
	PLP_TvnCamera* PrivMainCamera() const;

	const TVNP_ProducerCameraLinks* myLinks;
	s32 myNumber = -1;
	QC_Str<char16_t> myNumberText;
	bool myDivizizarFlag = false;
	QR_Texture* myFrameCache = nullptr;
	QR_SurfaceInstance* myFrameCacheSurface = nullptr;
	s32 myFrameCacheSize[2] = {0, 0};
	TVNP_ProducerViewRenderer* myFrameCacheOwner = nullptr;

	// The font indices of the labels and the number (-1 until the first
	// widget is built).
	static inline s32 ourSmallFontIndex = -1;
	static inline s32 ourNumberFontIndex = -1;
};
