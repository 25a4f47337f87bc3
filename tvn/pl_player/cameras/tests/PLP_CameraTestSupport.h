// The cameras' tests: the demo harbor loaded as the game loads it (the
// common game data's DemoMap fixture), a scripted keyboard and mouse behind
// the platform input (FakeInputSource), the controller options bound to
// them, and a camera manager made from the demo data's camera settings with
// the view's links the test sets. Frame() runs one frame as the player view
// does: input, the controller options, the cursor, the manager and the
// current camera's update.
#pragma once

#include "PLP_CameraManager.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_Cursor.h"
#include "PLP_DirectControlCamera.h"
#include "PLP_TvnCamera.h"

#include "FakeInputSource.h"
#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_Time.h"

#include "PLCO_DemoMapFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PLP_CameraTest : public DemoMap
{
public:
	// Keys of the scripted keyboard (key codes of the input layer).
	enum : s32
	{
		KEY_W = 17,
		KEY_S = 31,
		KEY_A = 30,
		KEY_D = 32,
		KEY_M = 50,
		KEY_NUMPAD_DECIMAL = 0x53,
	};
	static constexpr f32 ourFrame = 0.05f;

public:
	void SetUp() override
	{
		DemoMap::SetUp();
		QI_InputDInput::SetSource(&mySource);
		mySource.AddKeyboard();
		mySource.AddMouse();
		ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
		myOptions = std::make_unique<PLCO_ControllerOptions>();
		myOptions->ResetToDefaults();
		const s32 moves[][2] = {{PLCO_GameActions::CONTROL_FORWARD, KEY_W}, {PLCO_GameActions::CONTROL_BACK, KEY_S},
			{PLCO_GameActions::CONTROL_LEFT, KEY_A}, {PLCO_GameActions::CONTROL_RIGHT, KEY_D},
			{PLCO_GameActions::SWITCH_MOUSELOOK, KEY_M}};
		for (const auto& move : moves)
			(void)myOptions->SetMapping(move[0], false, 0, move[1], PLCO_ControllerOptions::KIND_BUTTON_DOWN);
		(void)myOptions->SetMapping(PLCO_GameActions::CONTROL_UP, false, 1, 2, PLCO_ControllerOptions::KIND_AXIS_NEGATIVE);
		(void)myOptions->SetMapping(PLCO_GameActions::CONTROL_DOWN, false, 1, 2, PLCO_ControllerOptions::KIND_AXIS_POSITIVE);
		myOptions->SetReady(true);
		myCursor = std::make_unique<PLP_Cursor>(nullptr, myOptions.get(), false);
		myOptions->SetMouselookSensitivity(1.0f);
		myGameOptions.myCameraMoveSpeedModifier = 3;
		myGameOptions.myCameraRotateSpeedModifier = 3;
		myGameOptions.myCameraMaxHeight = 100;
		PLP_TvnCamera::ourHalfSpeedToggleFlag = true;
		QI_Time::ourCurrentTime = 10.0f;
		QI_Time::ourElapsedTime = ourFrame;
		QI_Time::ourRealElapsedTime = ourFrame;
	}
	void TearDown() override
	{
		myManager.reset();
		myCursor.reset();
		QI_Input::Destroy();
		QI_InputDInput::SetSource(nullptr);
		PLCO_DataDirectory::Destroy();
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		QI_Time::ourRealElapsedTime = 0.0;
		DemoMap::TearDown();
	}

	// The demo data's camera settings ("myPlayState.myPlayer.myCameraManager").
	static const Ice* CameraSettings()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myPlayState.myPlayer.myCameraManager", Ice::FAIL_SILENT);
	}

	PLP_TvnCamera::Context MakeContext()
	{
		PLP_TvnCamera::Context context;
		context.myControllerOptions = myOptions.get();
		context.myGameOptions = &myGameOptions;
		context.myCursor = myCursor.get();
		context.myUnits = &myUnits;
		context.myMapMax[0] = myMap->GetLargestX();
		context.myMapMax[1] = myMap->GetLargestZ();
		return context;
	}

	// A manager over the demo settings; aPositionsFile: its stored
	// positions (empty: none).
	PLP_CameraManager& MakeManager(const std::string& aPositionsFile = std::string())
	{
		myManager.reset(PLP_CameraManager::Create(CameraSettings(), MakeContext(), myLinks, aPositionsFile.c_str()));
		EXPECT_NE(myManager, nullptr);
		return *myManager;
	}
	PLP_TvnCamera& Main() { return *myManager->GetMainCamera(); }
	// The cursor becomes the window system's pointer (before MakeManager).
	void UseSystemPointer()
	{
		myCursor.reset();
		myCursor = std::make_unique<PLP_Cursor>(nullptr, myOptions.get(), true);
	}

	// One frame: the devices read what was pushed (the input update steps
	// the frame clock, which the test then sets: both frame steps ourFrame),
	// the cursor, the bindings, the cameras.
	void Frame()
	{
		const f32 now = QI_Time::ourCurrentTime.load() + ourFrame;
		QI_Input::GetInstance()->Update();
		QI_Time::ourCurrentTime = now;
		QI_Time::ourElapsedTime = ourFrame;
		QI_Time::ourRealElapsedTime = ourFrame;
		myOptions->Update();
		myCursor->Update();
		myManager->Update();
		myManager->UpdateCurrentCamera();
	}
	void Frames(s32 aCount)
	{
		for (s32 i = 0; i < aCount; ++i)
			Frame();
	}
	void Key(s32 aKey, bool aDownFlag) { mySource.Device(0).PushButton(aKey, aDownFlag); }
	void MouseMove(s32 aX, s32 aY)
	{
		mySource.Device(1).PushAxis(0, aX);
		mySource.Device(1).PushAxis(1, aY);
	}
	void Wheel(s32 aCounts) { mySource.Device(1).PushAxis(2, aCounts); }
	void RightButton(bool aDownFlag) { mySource.Device(1).PushButton(1, aDownFlag); }

	f32 Ground(const PLP_TvnCamera& aCamera, f32 aX, f32 aZ) const { return aCamera.GetGround(aX, aZ); }

	FakeInputSource mySource;
	std::unique_ptr<PLCO_ControllerOptions> myOptions;
	PLCO_GameOptions myGameOptions;
	// The program's own pointer (no system pointer unless UseSystemPointer),
	// moved by the bindings' cursor axes.
	std::unique_ptr<PLP_Cursor> myCursor;
	PLP_CameraUnitTable myUnits;
	PLP_CameraManager::ViewLinks myLinks;
	std::unique_ptr<PLP_CameraManager> myManager;
};
