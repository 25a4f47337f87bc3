// TVNP_ProducerButtonBar: the producer's strip of 33 picture buttons at the
// bottom centre of the screen, drawn from the image "KOMB-buttons" (33
// columns, three rows: normal, active, disabled). Every frame it takes its
// looks from the producer screen, the game and the camera, and gives the
// cursor the tooltip of the button under it; a click runs the button's
// action (a disabled button or a spacer takes the click and does nothing).
//
// An image narrower than 33 pixels or less than 3 high (or none) gives a
// bar of no size that the cursor never hits.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_CustomDraw.h"

class QG_Device;
class QG_Event;
class QR_Sprite;
class QR_SurfaceInstance;
class QR_Texture;

class TVNP_ProducerButtonBar : public QG_CustomDraw
{
public:
	static constexpr s32 NUM_BUTTONS = 33;
	static constexpr const char* ourImageName = "KOMB-buttons";
	// The icon the camera widgets borrow for their corner button.
	static constexpr s32 FOCUS_ICON = 5;

	struct ButtonState
	{
		u8 myEnabled = 1;
		u8 myActive = 0;
	};

	// aPointer: the cursor that gets the tooltips and gives the position.
	TVNP_ProducerButtonBar(s32 anId, QG_Gui* aGui, QG_Device* aPointer);
	~TVNP_ProducerButtonBar() override;

	// The button sizes of an image (0 by 0 when it makes no bar), and the
	// widget's size as screen fractions; places the bar at the bottom centre.
	void SetImageSize(s32 aWidth, s32 aHeight, f32 aScreenWidth, f32 aScreenHeight);
	s32 GetButtonWidth() const { return myButtonWidth; }
	s32 GetButtonHeight() const { return myButtonHeight; }

	void Draw() override;
	void DrawCustom(bool aCustomFlag) override;

	// The looks of every button and the tooltip under the cursor.
	void UpdateStates();
	const ButtonState& GetState(s32 aButton) const { return myButtonStates[aButton]; }
	// The tooltip of a button, or null for a spacer or no button.
	static const char16_t* GetTooltip(s32 aButton);
	// The button under the cursor, or -1.
	s32 GetButtonAtCursor() const;
	bool IsCursorOverBar() const;
	// A click (0x800) on the bar; true when taken.
	bool HandleClick(const QG_Event& anEvent);
	// Runs button aButton as a click on it does (its looks decide).
	void PressButton(s32 aButton, bool aShiftFlag);
	// The corner button's icon over a rectangle (screen fractions).
	void DrawIcon(const f32 aRect[4], bool anActiveFlag);

private:
	// A sprite over the button image (destroy it), null without a bar.
	QR_Sprite* PrivMakeSprite() const;

	QG_Device* myPointer;
	QR_Texture* myButtonTexture = nullptr;
	QR_SurfaceInstance* myButtonSurface = nullptr;
	ButtonState myButtonStates[NUM_BUTTONS];
	s32 myButtonWidth = 0;
	s32 myButtonHeight = 0;
	f32 myScreenWidth = 1024.0f;
};
