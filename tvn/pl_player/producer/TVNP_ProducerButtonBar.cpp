// TVNP_ProducerButtonBar: the producer's 33 picture buttons (see the header).
#include "TVNP_ProducerButtonBar.h"

#include "TVNP_ProducerGuiHandler.h"
#include "PLP_CameraManager.h"
#include "PLP_Player.h"
#include "PLP_TvnCamera.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QR_Sprite.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

#include <cmath>

namespace
{
	// The tooltips by button; null: a spacer.
	const char16_t* const locTooltips[TVNP_ProducerButtonBar::NUM_BUTTONS] = {
		u"Show camera array (Caps Lock toggles)",
		u"Show mirror view (Caps Lock toggles)",
		u"Reset camera array",
		nullptr,
		u"Stick camera on selected unit (F)",
		u"Camera loop around the battlefield",
		nullptr,
		u"Draw on mirror screen (Z cycles)",
		u"Divizizar drawing (Z cycles)",
		u"White pencil (Right Mouse Button cycles)",
		u"Red pencil (Right Mouse Button cycles)",
		u"Blue pencil (Right Mouse Button cycles)",
		u"Erase drawing (X)",
		nullptr,
		u"Toggle chevrons on/off",
		nullptr,
		u"Statistics on local screen (Numpad 1)",
		u"Divizizar statistics (Numpad 2)",
		u"Show domination bar",
		u"Show miniature megamap overlay",
		nullptr,
		u"Pause game (Ctrl+Z)",
		u"Ultra slow-mo (Ctrl+X)",
		u"Slow-mo (Ctrl+C)",
		u"Play at normal speed (Ctrl+V)",
		u"Fast forward (Ctrl+B)",
		u"Ultra fast forward (Ctrl+N)",
		nullptr,
		u"Show all units (1)",
		u"Red team only (2)",
		u"Blue team only (3)",
		nullptr,
		u"Record video\nShift-clicking will bring up the encoding options dialog.",
	};

	// The scales of buttons 21 to 26.
	const f32 locScales[6] = { 0.0f, 0.1f, 0.5f, 1.0f, 5.0f, 20.0f };

	bool locShiftHeld()
	{
		// No input system or no keyboard counts as Shift not held.
		const QI_Input* input = QI_Input::GetInstance();
		const QI_InputDevice* keys = input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
		return keys && keys->IsButtonDown(QI_Input::KEY_SHIFT);
	}

	f32 locScreenHeight()
	{
		// Falls back to the same 768 that the layout uses when no screen height is known.
		const QR_Render* render = QR_Render::ourRenderer;
		return render && render->mySettings.myHeight > 0 ? f32(render->mySettings.myHeight) : 768.0f;
	}

	// Null when the view has no camera manager, so callers check the result.
	PLP_TvnCamera* locMainCamera(const PLP_Player& aView)
	{
		PLP_CameraManager* cameras = aView.GetCameraManager();
		return cameras ? cameras->GetMainCamera() : nullptr;
	}
}

TVNP_ProducerButtonBar::TVNP_ProducerButtonBar(s32 anId, QG_Gui* aGui, QG_Device* aPointer)
	: QG_CustomDraw(anId, aGui)
	, myPointer(aPointer)
{
	// These sizes stay unless the renderer knows both width and height, so a half-known size is
	// never mixed with a default.
	f32 screenWidth = 1024.0f;
	f32 screenHeight = 768.0f;
	if (QR_Render* render = QR_Render::ourRenderer)
	{
		if (render->mySettings.myWidth > 0 && render->mySettings.myHeight > 0)
		{
			screenWidth = f32(render->mySettings.myWidth);
			screenHeight = f32(render->mySettings.myHeight);
		}
		myButtonTexture = QR_Texture::GetTexture(ourImageName, nullptr, QR_ALPHA_BLEND,
			QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_SKIP | QR_TEXTURE_NO_FALLBACK, nullptr, -1);
		// The surface is made only for a loaded image. Without it PrivMakeSprite returns null and
		// nothing is drawn.
		if (myButtonTexture)
			myButtonSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", ourImageName);
		else
			QC_ERROR("The producer's button image \"%s\" cannot be loaded", ourImageName);
	}
	// A missing image goes in as 0 by 0, which leaves a bar without size that neither draws nor
	// takes clicks.
	SetImageSize(myButtonTexture ? myButtonTexture->mySourceWidth : 0,
		myButtonTexture ? myButtonTexture->mySourceHeight : 0, screenWidth, screenHeight);
}

TVNP_ProducerButtonBar::~TVNP_ProducerButtonBar()
{
	// The bar owns the surface outright but holds only a reference on the texture, hence the
	// delete for one and Release for the other.
	delete myButtonSurface;
	if (myButtonTexture)
		myButtonTexture->Release();
}

// The image is a grid of 33 columns, one per button, and 3 rows, one per look. Place and size are
// kept as fractions of the screen. An image of 1056 x 96 on a 1280 x 960 screen gives buttons of
// 32 x 32, a bar width of 0.825 and a left edge of 0.0875.
void TVNP_ProducerButtonBar::SetImageSize(s32 aWidth, s32 aHeight, f32 aScreenWidth, f32 aScreenHeight)
{
	myScreenWidth = aScreenWidth > 0.0f ? aScreenWidth : 1024.0f;
	const f32 screenHeight = aScreenHeight > 0.0f ? aScreenHeight : 768.0f;
	// Whole-number division drops the rest: a width of 1060 still gives 32, and the last 4 pixel
	// columns go unused. An image narrower than 33 pixels gives 0.
	myButtonWidth = aWidth > 0 ? aWidth / NUM_BUTTONS : 0;
	myButtonHeight = aHeight > 0 ? aHeight / 3 : 0;
	// A button of no width or no height makes no bar.
	if (myButtonWidth <= 0 || myButtonHeight <= 0)
	{
		// Both are cleared together, so the other methods need to test only the width to know
		// whether there is a bar.
		myButtonWidth = 0;
		myButtonHeight = 0;
	}
	myWidth = f32(myButtonWidth * NUM_BUTTONS) / myScreenWidth;
	myHeight = f32(myButtonHeight) / screenHeight;
	// Centred across the screen and resting on its bottom edge.
	myX = 0.5f - myWidth / 2.0f;
	myY = 1.0f - myHeight;
}

const char16_t* TVNP_ProducerButtonBar::GetTooltip(s32 aButton)
{
	// Null stands for a spacer as well as for a number out of range, such as the -1 of
	// GetButtonAtCursor.
	return aButton >= 0 && aButton < NUM_BUTTONS ? locTooltips[aButton] : nullptr;
}

bool TVNP_ProducerButtonBar::IsCursorOverBar() const
{
	if (!myPointer || myButtonWidth <= 0)
		return false;
	const f32 x = myPointer->GetX();
	const f32 y = myPointer->GetY();
	// All four edges count as inside, which GetButtonAtCursor has to allow for.
	return x >= myX && x <= myX + myWidth && y >= myY && y <= myY + myHeight;
}

s32 TVNP_ProducerButtonBar::GetButtonAtCursor() const
{
	if (!IsCursorOverBar())
		return -1;
	// Turns the distance from the bar's left edge into pixels and then into a column. With a
	// screen width of 1280, a left edge of 0.0875 and a cursor at 0.2, that is 144 pixels, and 144
	// / 32 = 4.5 gives button 4.
	const f32 pixels = std::floor(myScreenWidth + 0.5f) * (myPointer->GetX() - myX);
	const s32 button = s32(std::floor(pixels / f32(myButtonWidth)));
	// A cursor exactly on the right edge is still over the bar but works out as 33, so the range
	// is checked again.
	return button >= 0 && button < NUM_BUTTONS ? button : -1;
}

// Rebuilds the state of each button from the screen, the settings, the view and the clock. Draw
// calls it, and clicks are judged by the states of the latest call.
void TVNP_ProducerButtonBar::UpdateStates()
{
	// Start from the defaults, so that nothing stays lit from the last call when the screen or the
	// view is gone.
	for (ButtonState& state : myButtonStates)
		state = ButtonState();
	TVNP_ProducerGuiHandler* screen = TVNP_ProducerGuiHandler::GetInstance();
	// Without the producer screen the current player view still feeds the camera and team buttons.
	const PLP_Player* view = screen ? &screen->GetView() : PLP_Player::GetCurrent();
	if (screen)
	{
		// Two buttons for one switch: exactly one of them is lit.
		const bool guiShownFlag = screen->IsGuiActive();
		myButtonStates[0].myActive = guiShownFlag;
		myButtonStates[1].myActive = !guiShownFlag;
		myButtonStates[7].myActive = screen->myDrawLocalFlag;
		myButtonStates[8].myActive = screen->myDivizizarCanvasFlag;
		myButtonStates[9].myActive = screen->myPencilColour == 0xFFFFFFFFu;
		myButtonStates[10].myActive = screen->myPencilColour == TVNP_ProducerGuiHandler::RED_TEAM_COLOUR;
		myButtonStates[11].myActive = screen->myPencilColour == TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR;
		// Erasing makes sense only while at least one of the two drawing modes is on.
		myButtonStates[12].myEnabled = screen->myDrawLocalFlag || screen->myDivizizarCanvasFlag;
		myButtonStates[14].myActive = screen->myChevronsFlag;
		myButtonStates[16].myActive = screen->myLocalStatsFlag;
		myButtonStates[17].myActive = screen->myDivizizarStatsFlag;
		myButtonStates[32].myActive = screen->IsRecording();
	}
	const TVNP_ProducerGuiHandler::Settings& settings = TVNP_ProducerGuiHandler::GetSettings();
	myButtonStates[18].myActive = settings.myShowDominationBarFlag;
	myButtonStates[19].myActive = settings.myShowMiniMegamapFlag;
	if (view)
	{
		const PLP_TvnCamera* camera = locMainCamera(*view);
		myButtonStates[4].myActive = camera && camera->GetFollowedUnit() >= 0;
		myButtonStates[5].myActive = view->IsCameraSweepOn();
		const bool replayFlag = view->IsReplay();
		const PLCO_PlayerInfo* own = view->GetPlayerInfo();
		// A view without player info counts as team 0 and lights "Show all units".
		const s32 team = own ? own->myTeam : 0;
		const s32 blue = screen ? screen->GetBlueTeam() : view->GetPlayingTeams().mySecondTeam;
		myButtonStates[28].myActive = team == 0;
		// Red is whatever team is neither 0 nor blue, so a third team id also lights the red
		// button.
		myButtonStates[29].myActive = team != 0 && team != blue;
		myButtonStates[30].myActive = team == blue;
		// A replay disables the three team buttons, though they still show the current team.
		for (s32 i = 28; i <= 30; ++i)
			myButtonStates[i].myEnabled = !replayFlag;
	}
	const bool possibleFlag = TVNP_ProducerGuiHandler::IsTimeScaleChangePossible();
	const QI_Time* clock = QI_Time::GetInstance();
	// Without a clock the speed counts as normal.
	const f32 scale = clock ? clock->myTimeScale.load() : 1.0f;
	// The ranges meet without gaps, so a scale set elsewhere also lights a button: 0.2 lights 22,
	// 0.3 lights 23 and 7 lights 25.
	myButtonStates[21].myActive = scale == 0.0f;
	myButtonStates[22].myActive = scale > 0.0f && scale < 0.3f;
	myButtonStates[23].myActive = scale >= 0.3f && scale < 1.0f;
	myButtonStates[24].myActive = scale == 1.0f;
	myButtonStates[25].myActive = scale > 1.0f && scale < 20.0f;
	myButtonStates[26].myActive = scale >= 20.0f;
	// Button 24 is left out and keeps its default, so the way back to normal speed is not blocked
	// with the others.
	for (s32 i = 21; i <= 26; ++i)
		if (i != 24)
			myButtonStates[i].myEnabled = possibleFlag;
	// Spacers are neither on nor clickable.
	for (s32 i = 0; i < NUM_BUTTONS; ++i)
		if (!locTooltips[i])
			myButtonStates[i] = { 0, 0 };
	// A spacer or a cursor off the bar gives no text, and the pointer's tooltip is then left
	// alone.
	if (myPointer)
	{
		const s32 button = GetButtonAtCursor();
		if (const char16_t* tooltip = GetTooltip(button))
			myPointer->SetToolTip(tooltip);
	}
}

bool TVNP_ProducerButtonBar::HandleClick(const QG_Event& anEvent)
{
	// Only the release of the button on this widget counts; other events are left to other
	// handlers.
	if (!(anEvent.myFlags & QG_Event::FLAG_BUTTON_UP) || anEvent.myWidgetId != myId)
		return false;
	// The button comes from where the pointer is now, not from the event. A click on a spacer or a
	// disabled button does nothing but is still reported as handled.
	const s32 button = GetButtonAtCursor();
	if (button >= 0 && myButtonStates[button].myEnabled)
		PressButton(button, locShiftHeld());
	return true;
}

void TVNP_ProducerButtonBar::PressButton(s32 aButton, bool aShiftFlag)
{
	// Checked here as well, because this method can be called without HandleClick. The enabled
	// state is that of the last UpdateStates.
	if (aButton < 0 || aButton >= NUM_BUTTONS || !locTooltips[aButton] || !myButtonStates[aButton].myEnabled)
		return;
	TVNP_ProducerGuiHandler* screen = TVNP_ProducerGuiHandler::GetInstance();
	PLP_Player* view = screen ? &screen->GetView() : PLP_Player::GetCurrent();
	TVNP_ProducerGuiHandler::Settings& settings = TVNP_ProducerGuiHandler::EditSettings();
	// The six speed buttons share one table: 21 takes entry 0 (scale 0, pause) and 24 takes entry
	// 3 (scale 1).
	if (aButton >= 21 && aButton <= 26)
	{
		(void)TVNP_ProducerGuiHandler::SetTimeScale(locScales[aButton - 21]);
		return;
	}
	// These buttons change only settings or the view, so they work without the producer screen.
	// The rest need it and come after the check below.
	switch (aButton)
	{
	case 18:
		settings.myShowDominationBarFlag = !settings.myShowDominationBarFlag;
		return;
	case 19:
		settings.myShowMiniMegamapFlag = !settings.myShowMiniMegamapFlag;
		return;
	case 5:
		if (view)
			(void)view->SetCameraSweep(!view->IsCameraSweepOn());
		return;
	default:
		break;
	}
	if (!screen)
		return;
	switch (aButton)
	{
	case 0:
	case 1:
		screen->ToggleUI();
		break;
	case 2:
		screen->ResetCameras();
		break;
	case 4:
	{
		PLP_TvnCamera* camera = view ? locMainCamera(*view) : nullptr;
		// One button for both ways: a camera that follows a unit is released, else it takes the
		// selected one.
		if (camera && camera->GetFollowedUnit() >= 0)
			camera->StopFollowing();
		else
			(void)screen->FollowSelectedUnit();
		break;
	}
	case 7:
		if (screen->myDrawLocalFlag)
		{
			screen->myDrawLocalFlag = false;
			// Both drawing modes share one canvas, so it is cleared only when the other mode is
			// off too.
			if (!screen->myDivizizarCanvasFlag)
				screen->ClearCanvas();
		}
		else
			screen->StartLocalDrawing();
		break;
	case 8:
		if (!screen->myDivizizarCanvasFlag)
		{
			// Mirror drawing brings local drawing with it; switching it off below leaves local
			// drawing as it is.
			screen->StartLocalDrawing();
			screen->myDivizizarCanvasFlag = true;
		}
		else
		{
			screen->myDivizizarCanvasFlag = false;
			if (!screen->myDrawLocalFlag)
				screen->ClearCanvas();
		}
		break;
	case 9:
	case 10:
	case 11:
		// Picking a pencil also starts drawing. The colour is set afterwards, so the picked one
		// holds whatever the start does.
		screen->StartLocalDrawing();
		screen->myPencilColour = aButton == 9 ? 0xFFFFFFFFu
			: aButton == 10                  ? TVNP_ProducerGuiHandler::RED_TEAM_COLOUR
											 : TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR;
		break;
	case 12:
		screen->ClearCanvas();
		break;
	case 14:
		screen->myChevronsFlag = !screen->myChevronsFlag;
		break;
	case 16:
		// If either statistics flag is on, both go off; else only the local one goes on.
		if (screen->myLocalStatsFlag || screen->myDivizizarStatsFlag)
			screen->myLocalStatsFlag = screen->myDivizizarStatsFlag = false;
		else
			screen->myLocalStatsFlag = true;
		break;
	case 17:
		// Switching on takes the local statistics along, switching off leaves them. From both off,
		// pressing 17 twice ends with the local ones alone, and 16 then clears them.
		if (screen->myDivizizarStatsFlag)
			screen->myDivizizarStatsFlag = false;
		else
			screen->myLocalStatsFlag = screen->myDivizizarStatsFlag = true;
		break;
	case 28:
	case 29:
	case 30:
		// Buttons 28, 29 and 30 become 0, 1 and 2: all units, red, blue.
		screen->SpectateTeam(aButton - 28);
		break;
	case 32:
		(void)screen->ToggleRecording(aShiftFlag);
		break;
	default:
		break;
	}
}

void TVNP_ProducerButtonBar::Draw()
{
	// Refreshed even when there is no bar to draw, since PressButton relies on the states.
	UpdateStates();
	if (myButtonWidth > 0)
		QG_CustomDraw::Draw();
}

// The caller must destroy the sprite. Null when there is no image or no bar.
QR_Sprite* TVNP_ProducerButtonBar::PrivMakeSprite() const
{
	return myButtonSurface && myButtonWidth > 0 ? QR_Sprite::Create(myButtonSurface) : nullptr;
}

void TVNP_ProducerButtonBar::DrawCustom(bool /*aCustomFlag*/)
{
	QR_Sprite* sprite = PrivMakeSprite();
	if (!sprite)
		return;
	const f32 screenHeight = locScreenHeight();
	const f32 left = myX * myScreenWidth;
	const f32 top = std::floor(myY * screenHeight + 0.5f);
	const f32 width = myWidth * myScreenWidth;
	for (s32 i = 0; i < NUM_BUTTONS; ++i)
	{
		// Image rows from the top: idle, lit, disabled. Disabled goes first, so a lit button that
		// cannot be clicked shows row 2.
		const s32 row = !myButtonStates[i].myEnabled ? 2 : myButtonStates[i].myActive ? 1 : 0;
		// A button's right edge uses the same formula as the next one's left edge, so rounding
		// leaves no gap or overlap between neighbours. With a bar 1056 wide starting at 112,
		// button 4 runs from 240 to 272.
		const f32 x0 = std::floor(width * f32(i) / f32(NUM_BUTTONS) + left + 0.5f);
		const f32 x1 = std::floor(width * f32(i + 1) / f32(NUM_BUTTONS) + left + 0.5f);
		(void)sprite->DrawRegion(x0, top, x1 - x0, f32(myButtonHeight), f32(i * myButtonWidth),
			f32(row * myButtonHeight), f32(myButtonWidth), f32(myButtonHeight), true);
	}
	QR_Sprite::Destroy(sprite);
}

// Draws the FOCUS_ICON column outside the bar, scaled to the rectangle. aRect holds left, top,
// right and bottom as fractions of the screen.
void TVNP_ProducerButtonBar::DrawIcon(const f32 aRect[4], bool anActiveFlag)
{
	QR_Sprite* sprite = PrivMakeSprite();
	if (!sprite)
		return;
	const f32 screenHeight = locScreenHeight();
	// An icon is only idle or lit; the disabled row is not used here.
	const s32 row = anActiveFlag ? 1 : 0;
	(void)sprite->DrawRegion(std::floor(aRect[0] * myScreenWidth), std::floor(aRect[1] * screenHeight),
		std::floor((aRect[2] - aRect[0]) * myScreenWidth), std::floor((aRect[3] - aRect[1]) * screenHeight),
		f32(FOCUS_ICON * myButtonWidth), f32(row * myButtonHeight), f32(myButtonWidth), f32(myButtonHeight), true);
	QR_Sprite::Destroy(sprite);
}
