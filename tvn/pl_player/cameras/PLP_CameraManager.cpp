/*
 * Routes the per-frame input, update and overlay calls to one current camera, and moves the pose
 * across when SetActiveCamera switches to another. Create pairs construction with Init, which
 * makes the cameras; the rest tolerates a null current camera by doing nothing. Stored positions
 * live in memory: the constructor loads them from the file, the keys handled in Update change
 * them, and they reach the file only through SaveCameraPositions or ClearCameraPositions.
 */
#include "PLP_CameraManager.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Directory.h"
#include "PLCO_GameActions.h"
#include "PLP_DirectControlCamera.h"
#include "QC_Debug.h"
#include "TVNP_ActionCam.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

PLP_CameraManager* PLP_CameraManager::Create(const Ice* aSettings, const PLP_TvnCamera::Context& aContext, const ViewLinks& aLinks,
	const char* aPositionsFile)
{
	PLP_CameraManager* manager = new PLP_CameraManager(aContext, aLinks, aPositionsFile);
	// Init can fail after the main camera exists; the destructor then frees that one, and deleting
	// the pointers that are still null does nothing.
	if (!manager->Init(aSettings))
	{
		delete manager;
		return nullptr;
	}
	return manager;
}

PLP_CameraManager::PLP_CameraManager(const PLP_TvnCamera::Context& aContext, const ViewLinks& aLinks, const char* aPositionsFile)
	: myContext(aContext)
	, myLinks(aLinks)
	, myPositionsFile(aPositionsFile ? aPositionsFile : "")
{
	// Must come before Init, which hands this context to the cameras: the direct-control camera
	// reaches the view's links through myManager.
	myContext.myManager = this;
	LoadCameraPositions();
}

PLP_CameraManager::~PLP_CameraManager()
{
	// Only the cameras made in Init are owned. The current and previous pointers may name cameras
	// made elsewhere through SetActiveCamera, so they are not deleted here.
	delete myMainCamera;
	delete myDirectControlCamera;
	delete myActionCam;
}

bool PLP_CameraManager::Init(const Ice* aSettings)
{
	myMainCamera = PLP_TvnCamera::Create(myContext, Ice::GetMember(aSettings, "myTvnCamera", Ice::FAIL_SILENT));
	if (!myMainCamera)
	{
		QC_ERROR("PLP_CameraManager::Init() : Could not create PLP_TvnCamera");
		return false;
	}
	myDirectControlCamera = PLP_DirectControlCamera::Create(myContext,
		Ice::GetMember(aSettings, "myDirectControlCameraKeyLook", Ice::FAIL_SILENT),
		Ice::GetMember(aSettings, "myDirectControlCameraMouseLook", Ice::FAIL_SILENT),
		Ice::GetMember(aSettings, "myDirectControlCameraKeyMouseLook", Ice::FAIL_SILENT));
	if (!myDirectControlCamera)
	{
		QC_ERROR("PLP_CameraManager::Init() : Could not create PLP_DirectControlCamera");
		return false;
	}
	// No camera is current yet, so no pose is carried over and the main camera also becomes the
	// previous one.
	SetActiveCamera(myMainCamera);
	const Ice* lerp = Ice::GetMember(aSettings, "myLerpToLandigZoneTime", Ice::FAIL_SILENT);
	myLerpToLandigZoneTime = lerp ? Ice::GetValueFloat(lerp) : 0.0f;
	myActionCam = new TVNP_ActionCam();
	const char* setup = Ice::GetMemberValue(aSettings, "myActionCamSetup", Ice::FAIL_SILENT);
	if (setup && setup[0])
		myActionCam->LoadSetup(setup);
	return true;
}

void PLP_CameraManager::SetActiveCamera(PLP_TvnCamera* aCamera)
{
	// The old camera's pose is copied before Deactivate and Activate run, so nothing they change
	// can alter what is handed over. Choosing the camera that is already current restarts it
	// without a pose transfer and makes it its own previous camera.
	PLP_TvnCamera* old = myCurrentCamera;
	const bool poseFlag = old && old != aCamera;
	QC_Vector3f position;
	f32 pitch = 0.0f;
	f32 heading = 0.0f;
	if (poseFlag)
	{
		position = old->myPosition;
		pitch = old->myTargetPitch;
		heading = old->myTargetHeading;
	}
	myPreviousCamera = old;
	myCurrentCamera = aCamera;
	if (old)
		old->Deactivate();
	if (aCamera)
		aCamera->Activate();
	if (!myPreviousCamera)
		myPreviousCamera = aCamera;
	if (poseFlag && aCamera)
	{
		aCamera->SetPosition(position, false, false, false);
		aCamera->SetPitchAndHeading(pitch, heading);
	}
}

// Unlike SetActiveCamera this neither calls Activate nor carries the pose, so the previous camera
// resumes with the state it had. myPreviousCamera is left as it is, so current and previous are
// the same camera afterwards.
void PLP_CameraManager::ReturnToPreviousCamera()
{
	if (myCurrentCamera)
		myCurrentCamera->Deactivate();
	myCurrentCamera = myPreviousCamera;
}

void PLP_CameraManager::TakeDirectControl(s32 aUnit)
{
	// Stepping back first keeps the way out of direct control. From main to unit A, previous is
	// main; on taking unit B, current becomes main again and the switch records main once more.
	// Without this step the direct-control camera would be recorded as its own previous camera.
	if (IsDirectControlActive())
		ReturnToPreviousCamera();
	SetActiveCamera(myDirectControlCamera);
	if (myCurrentCamera)
		myCurrentCamera->FollowUnit(aUnit);
}

bool PLP_CameraManager::IsDirectControlActive() const
{
	return myCurrentCamera && myCurrentCamera == myDirectControlCamera;
}

void PLP_CameraManager::Update()
{
	if (myLinks.myIsPausePictureOn && myLinks.myIsPausePictureOn())
		return;
	const PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	const bool strategicMapFlag = myLinks.myIsStrategicMapOpen && myLinks.myIsStrategicMapOpen();
	// An open strategic map blocks only the stored-position keys; the current camera still gets
	// its input below.
	if (controls && !strategicMapFlag)
	{
		// The actions are numbered consecutively, so slot i is the base action plus i. At most one
		// slot is handled per frame: the lowest pressed one wins, and storing wins over restoring
		// the same slot.
		for (s32 i = 0; i < NUM_KEYED_POSITIONS; ++i)
		{
			if (controls->IsPressed(PLCO_GameActions::STORE_CAMERA_0 + i))
			{
				StorePosition(i);
				break;
			}
			if (controls->IsPressed(PLCO_GameActions::RESTORE_CAMERA_0 + i))
			{
				RestorePosition(i);
				break;
			}
		}
	}
	if (myCurrentCamera)
		myCurrentCamera->UpdateInput();
}

void PLP_CameraManager::UpdateCurrentCamera()
{
	myCameraUpdatedFlag = true;
	if (myCurrentCamera)
		myCurrentCamera->Update();
}

void PLP_CameraManager::DrawOverlay()
{
	if (myCurrentCamera)
		myCurrentCamera->DrawOverlay();
}

QR_Camera& PLP_CameraManager::GetRenderCamera()
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	return render ? render->GetCamera() : myRenderCamera;
}

const QR_Camera& PLP_CameraManager::GetRenderCamera() const
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	return render ? render->GetCamera() : myRenderCamera;
}

QC_Vector3f PLP_CameraManager::GetRenderCameraPosition() const
{
	// The matrix keeps its translation in the fourth row.
	const QC_Matrix44& world = GetRenderCamera().myWorldMatrix;
	return QC_Vector3f(world.m[3][0], world.m[3][1], world.m[3][2]);
}

// ---------------------------------------------------------------------------
// Stored positions

void PLP_CameraManager::RestorePosition(s32 aSlot)
{
	// An empty slot returns before the producer's canvas is cleared, so pressing its key has no
	// effect at all.
	if (!myCurrentCamera || aSlot < 0 || aSlot >= NUM_STORED_POSITIONS || !myStoredPositions[aSlot].myValidFlag)
		return;
	if (myLinks.myClearProducerCanvas)
		myLinks.myClearProducerCanvas();
	const StoredPosition& slot = myStoredPositions[aSlot];
	// The slot's field of view is not applied: the camera's follows its
	// height.
	myCurrentCamera->SetPosition(QC_Vector3f(slot.myPosition[0], slot.myPosition[1], slot.myPosition[2]), false, false, false);
	myCurrentCamera->SetPitchAndHeading(slot.myPitch, slot.myHeading);
	myCurrentCamera->StopScriptedMotion(false);
}

void PLP_CameraManager::StorePosition(s32 aSlot)
{
	if (!myCurrentCamera || aSlot < 0 || aSlot >= NUM_STORED_POSITIONS)
		return;
	// Overwrites whatever the slot held, in memory only. The field of view is kept for the file
	// although RestorePosition does not use it.
	StoredPosition& slot = myStoredPositions[aSlot];
	const QC_Vector3f& position = myCurrentCamera->GetPosition();
	slot.myPosition[0] = position.x;
	slot.myPosition[1] = position.y;
	slot.myPosition[2] = position.z;
	slot.myPitch = myCurrentCamera->GetPitch();
	slot.myHeading = myCurrentCamera->GetHeading();
	slot.myFov = myCurrentCamera->GetFov();
	slot.myValidFlag = true;
}

bool PLP_CameraManager::GetStoredPosition(s32 aSlot, StoredPosition& aOut) const
{
	// On false aOut is left untouched.
	if (aSlot < 0 || aSlot >= NUM_STORED_POSITIONS || !myStoredPositions[aSlot].myValidFlag)
		return false;
	aOut = myStoredPositions[aSlot];
	return true;
}

void PLP_CameraManager::GetPositionsFilePath(const char* aMissionName, QC_Str<char>& aOut)
{
	const std::string name = std::string("camera_positions-") + (aMissionName ? aMissionName : "") + ".txt";
	PLCO_Directory::GetDocumentsFilePath(aOut, name.c_str());
}

// Text after the sixth value is ignored, which lets the CR LF ending through. On false the outputs
// may already be partly written, so callers must not use them.
bool PLP_CameraManager::ParsePositionLine(const char* aLine, u32& aSlotOut, f32 (&aValuesOut)[6])
{
	// "camera %d: %f %f %f %f %f %f"; the slot as %d, then taken unsigned.
	static const char prefix[] = "camera";
	const char* cursor = aLine;
	while (*cursor == ' ' || *cursor == '\t')
		++cursor;
	if (std::strncmp(cursor, prefix, sizeof(prefix) - 1) != 0)
		return false;
	cursor += sizeof(prefix) - 1;
	char* end = nullptr;
	// strtol reports overflow only through errno and does not reset it, so an old ERANGE would
	// otherwise reject a good line.
	errno = 0;
	const long slot = std::strtol(cursor, &end, 10);
	if (end == cursor || errno == ERANGE)
		return false;
	cursor = end;
	while (*cursor == ' ' || *cursor == '\t')
		++cursor;
	if (*cursor != ':')
		return false;
	++cursor;
	for (f32& value : aValuesOut)
	{
		value = std::strtof(cursor, &end);
		if (end == cursor)
			return false;
		cursor = end;
	}
	// The unsigned conversion lets one comparison refuse both ends: -1 becomes 4294967295 and
	// fails just as 10 does.
	aSlotOut = u32(slot);
	return aSlotOut < u32(NUM_STORED_POSITIONS);
}

void PLP_CameraManager::LoadCameraPositions()
{
	for (StoredPosition& slot : myStoredPositions)
		slot = StoredPosition{};
	if (myPositionsFile.GetLength() == 0)
		return;
	FILE* file = std::fopen(myPositionsFile.GetText(), "rb");
	if (!file)
		return;
	char line[512];
	while (std::fgets(line, sizeof(line), file))
	{
		u32 slot = 0;
		f32 values[6];
		if (!ParsePositionLine(line, slot, values))
		{
			QC_LOG("PLP_CameraManager: a line of '%s' is not a camera position; it is ignored", myPositionsFile.GetText());
			continue;
		}
		// The parser has already bounded the slot to 0 .. 9. If a slot appears twice, the later
		// line wins.
		StoredPosition& stored = myStoredPositions[slot];
		stored = {{values[0], values[1], values[2]}, values[3], values[4], values[5], true};
	}
	std::fclose(file);
}

bool PLP_CameraManager::SaveCameraPositions() const
{
	if (myPositionsFile.GetLength() == 0)
		return false;
	// Written beside the file and renamed over it, so a failed write keeps
	// the positions there were.
	const std::string temporary = std::string(myPositionsFile.GetText()) + ".tmp";
	FILE* file = std::fopen(temporary.c_str(), "wb");
	if (!file)
	{
		QC_ERROR("Could not write the camera positions '%s'", myPositionsFile.GetText());
		return false;
	}
	bool writtenFlag = true;
	for (s32 i = 0; i < NUM_STORED_POSITIONS; ++i)
	{
		const StoredPosition& slot = myStoredPositions[i];
		if (!slot.myValidFlag)
			continue;
		// The write stands before the && so that it still runs after an earlier failure, while the
		// flag, once false, stays false.
		writtenFlag = std::fprintf(file, "camera %d: %f %f %f %f %f %f\r\n", i, double(slot.myPosition[0]), double(slot.myPosition[1]),
						  double(slot.myPosition[2]), double(slot.myPitch), double(slot.myHeading), double(slot.myFov))
				> 0
			&& writtenFlag;
	}
	// fclose comes first in the test so the file is closed even after a failed write. It also
	// flushes the buffer, so a full disk may only show here, and it must precede the rename.
	writtenFlag = std::fclose(file) == 0 && writtenFlag;
	if (!writtenFlag || std::rename(temporary.c_str(), myPositionsFile.GetText()) != 0)
	{
		std::remove(temporary.c_str());
		QC_ERROR("Could not write the camera positions '%s'", myPositionsFile.GetText());
		return false;
	}
	return true;
}

bool PLP_CameraManager::ClearCameraPositions()
{
	// The slots are emptied in memory even when the save fails and false is returned. With no
	// valid slot the save writes an empty file.
	for (StoredPosition& slot : myStoredPositions)
		slot.myValidFlag = false;
	return SaveCameraPositions();
}
