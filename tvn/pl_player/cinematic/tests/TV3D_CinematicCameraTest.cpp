// The cinematic camera: paths played against numpy's evaluation of the path
// rules (tools/fixtures/make_campaths.py), the reader's refusals and odd
// files, saved paths read back equal, the editing and console commands, and
// recordings of a played path.
#include "TV3D_CinematicCamera.h"

#include "PL3D_World.h"
#include "PLCO_ControllerOptions.h"
#include "PLP_Cursor.h"

#include "QR_Console.h"
#include "QR_View.h"
#include "QR_RecordingRender.h"

#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Str.h"
#include "QI_Input.h"
#include "QI_InputButton.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include "LogCapture.h"
#include "QC_TaggedTable.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace
{
	// Drives the camera through its public calls and its console commands, and compares the result
	// with fixture tables, reloaded copies or recorded files. The helpers below stand in for the
	// game around it: a clock the test steps, a console, a keyboard and a renderer with a
	// computable picture. Several of them write static pointers or fields that the camera reads,
	// so they are set up before the camera and cleared when the test ends. A typical test loads a
	// path, starts it, then alternates a clock step with Update and looks at the pose, the key
	// lists or the files.
	const std::string locCinFixtures = TVN_CAMPATH_FIXTURES;

	// A game clock the camera reads, driven by the test.
	class CinClock
	{
	public:
		// Zeroes the static clock on entry and on exit, so that a test neither inherits a time
		// from an earlier one nor leaves its own behind.
		CinClock() { Set(0.0f, 0.0f); }
		~CinClock() { Set(0.0f, 0.0f); }
		static void Set(f32 aNow, f32 aStep)
		{
			QI_Time::ourCurrentTime = aNow;
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourRealElapsedTime = aStep;
		}
		// Moves the time and reports the same amount as the frame's length: from 0, Advance(0.25f)
		// gives a current time of 0.25 and both elapsed times 0.25.
		static void Advance(f32 aStep) { Set(QI_Time::ourCurrentTime.load() + aStep, aStep); }
	};

	// The console the camera registers with, for one test.
	class CinConsole
	{
	public:
		// Has to be declared before the camera: the camera registers its commands while it is
		// constructed, and locals are destroyed in reverse order, so the console is still there
		// when the camera withdraws its variables.
		CinConsole() { QR_Console::ourConsole = &myConsole; }
		~CinConsole() { QR_Console::ourConsole = nullptr; }
		// The handler's own answer; aReply gets what it left in the buffer.
		bool Run(const char* aName, const char* anArgument, std::string* aReply = nullptr)
		{
			std::vector<const QR_ConsoleCommand*> commands;
			if (myConsole.FindCommands(aName, commands) != 1)
			{
				ADD_FAILURE() << aName << " is not registered once";
				return false;
			}
			// Handlers take a writable buffer and may leave a reply in it, so it has the console's
			// full text size and not just the argument's length.
			std::vector<char> buffer(QR_Console::TEXT_SIZE, 0);
			std::snprintf(buffer.data(), buffer.size(), "%s", anArgument);
			bool result = commands[0]->myHandler(buffer.data());
			if (aReply)
				*aReply = buffer.data();
			return result;
		}
		QR_Console myConsole;
	};

	// A keyboard whose keys the test holds down.
	class CinKeyboard : public QI_InputDevice
	{
	public:
		CinKeyboard() : QI_InputDevice(KIND_KEYBOARD, u"test keyboard", 0, QI_Input::KEYBOARD_BUTTON_COUNT, QI_Input::KEYBOARD_BUTTON_COUNT) {}
		// Linear search by the input system's own key name, so tests don't depend on key numbers.
		// An unknown name gives -1, for which Hold expects no button and reports the name.
		static s32 Code(const char* aName)
		{
			for (s32 code = 0; code < QI_Input::KEYBOARD_BUTTON_COUNT; ++code)
				if (std::string(QI_Input::GetKeyName(code)) == aName)
					return code;
			return -1;
		}
		// aName held since the previous frame (aPressedFlag: it went down
		// this frame).
		void Hold(const char* aName, bool aPressedFlag)
		{
			QI_InputButton* button = GetButton(Code(aName));
			ASSERT_NE(button, nullptr) << aName;
			button->myDownFlag = true;
			// A key counts as newly pressed when it is down now and was not down in the previous
			// frame, hence the inverted flag: Hold("DEL", true) leaves down true and previous
			// false.
			button->myPreviousFlag = !aPressedFlag;
		}
		void ReleaseAll()
		{
			for (s32 code = 0; code < GetButtonCount(); ++code)
			{
				GetButton(code)->myDownFlag = false;
				GetButton(code)->myPreviousFlag = false;
			}
		}
	};

	// Builds a world matrix with the rows right, up, forward and position. For forward (0, 0, 1)
	// the cross products give right (1, 0, 0) and up (0, 1, 0), the identity. The forward must not
	// be vertical: its cross product with (0, 1, 0) would be zero and leave no right axis.
	void CinPlaceCamera(QR_Camera& aCamera, const QC_Vector3f& aPosition, const QC_Vector3f& aForward)
	{
		QC_Vector3f forward = aForward.GetNormalized();
		QC_Vector3f right = QC_Vector3f(0.0f, 1.0f, 0.0f).Cross(forward).GetNormalized();
		QC_Vector3f up = forward.Cross(right);
		const QC_Vector3f rows[4] = {right, up, forward, aPosition};
		for (s32 row = 0; row < 4; ++row)
		{
			aCamera.myWorldMatrix.m[row][0] = rows[row].x;
			aCamera.myWorldMatrix.m[row][1] = rows[row].y;
			aCamera.myWorldMatrix.m[row][2] = rows[row].z;
			aCamera.myWorldMatrix.m[row][3] = row == 3 ? 1.0f : 0.0f;
		}
	}

	// Every key sits in its keyframe's slot and every filled slot names a
	// key of its list: no key points at a slot another key took.
	void CinExpectConsistent(TV3D_CinematicCamera& aCamera)
	{
		for (s32 list = 0; list < TV3D_CinematicCamera::LIST_COUNT; ++list)
			for (TV3D_CinematicCamera::SplineKey* key : aCamera.GetKeyList(TV3D_CinematicCamera::KeyList(list)))
			{
				// Stops this helper before the null keyframe is dereferenced two lines on. An
				// ASSERT returns from the helper alone, so the calling test carries on with the
				// failure recorded.
				ASSERT_NE(key->myKeyframe, nullptr);
				EXPECT_EQ(key->myKeyframe->myKeys[list], key) << "list " << list << " time " << key->myTime;
				EXPECT_EQ(key->myKeyframe->myTime, key->myTime);
			}
		// The opposite direction: a slot may be empty, but a key found in one must point back at
		// this very keyframe and not at another with the same time.
		for (s32 i = 0; i < aCamera.GetKeyframeCount(); ++i)
			for (TV3D_CinematicCamera::SplineKey* key : aCamera.GetKeyframe(i)->myKeys)
			{
				if (key)
				{
					EXPECT_EQ(key->myKeyframe, aCamera.GetKeyframe(i));
				}
			}
	}

	// The items as text lines: kind, exact time and values.
	std::vector<std::string> CinDescribeItems(const TV3D_CinematicCamera& aCamera)
	{
		std::vector<std::string> lines;
		for (const TV3D_CinematicCamera::Data* item : aCamera.myItems)
		{
			char tag[512];
			item->WriteTag(tag, sizeof(tag));
			char line[600];
			// %a prints the exact binary value, 0.5 as 0x1p-1 for instance, so two equal lines
			// mean equal times to the last bit, where a rounded decimal would hide small drifts.
			std::snprintf(line, sizeof(line), "%a %s", double(item->myTime), tag);
			lines.push_back(line);
		}
		return lines;
	}

	// Compares floats with EXPECT_EQ throughout, without a tolerance: a saved path has to come
	// back bit for bit. The item lines cover the tags and times, the keyframe loop the keys made
	// from them.
	void CinExpectSamePath(TV3D_CinematicCamera& aLoaded, TV3D_CinematicCamera& anOriginal)
	{
		EXPECT_EQ(CinDescribeItems(aLoaded), CinDescribeItems(anOriginal));
		EXPECT_EQ(aLoaded.myDuration, anOriginal.myDuration);
		EXPECT_EQ(aLoaded.mySplineType, anOriginal.mySplineType);
		EXPECT_EQ(aLoaded.myLoopFlag, anOriginal.myLoopFlag);
		EXPECT_EQ(aLoaded.myStartTime, anOriginal.myStartTime);
		EXPECT_EQ(aLoaded.myDemoOffset, anOriginal.myDemoOffset);
		// An ASSERT because the loop indexes both cameras with the first one's count.
		ASSERT_EQ(aLoaded.GetKeyframeCount(), anOriginal.GetKeyframeCount());
		for (s32 i = 0; i < aLoaded.GetKeyframeCount(); ++i)
		{
			EXPECT_EQ(aLoaded.GetKeyframe(i)->myTime, anOriginal.GetKeyframe(i)->myTime);
			for (s32 list = 0; list < TV3D_CinematicCamera::LIST_COUNT; ++list)
			{
				const TV3D_CinematicCamera::SplineKey* a = aLoaded.GetKeyframe(i)->myKeys[list];
				const TV3D_CinematicCamera::SplineKey* b = anOriginal.GetKeyframe(i)->myKeys[list];
				// Either both slots are filled or both are empty; past this line one null test on
				// a is enough for b as well.
				ASSERT_EQ(a == nullptr, b == nullptr);
				if (!a)
					continue;
				EXPECT_EQ(a->myType, b->myType);
				EXPECT_EQ(a->myUnitId, b->myUnitId);
				for (s32 v = 0; v < 3; ++v)
					EXPECT_EQ(a->myValue[v], b->myValue[v]) << "keyframe " << i << " list " << list << " value " << v;
			}
		}
	}

	struct CinPose
	{
		f32 myTime;
		// Position in 0 to 2, look direction in 3 to 5, up vector in 6 to 8.
		f32 myValues[9];
		bool myFovFlag;
		f32 myFov;
	};
	struct CinPathPoses
	{
		std::string myFile;
		std::vector<CinPose> myPoses;
	};

	std::vector<CinPathPoses> CinLoadPoses()
	{
		return QC_ReadTaggedTable<CinPathPoses>((locCinFixtures + "/poses.txt").c_str(), "path", &CinPathPoses::myFile,
			[](CinPathPoses& anEntry, const std::string& aTag, std::istringstream& aLine) {
				// Lines with another tag are skipped, so the table may carry further kinds of line
				// without upsetting the poses.
				if (aTag != "pose")
					return;
				CinPose pose{};
				aLine >> pose.myTime;
				QC_ReadTableValues(aLine, pose.myValues, 9);
				std::string fov;
				aLine >> fov;
				// The word "none" marks a moment at which the path sets no field of view. It is
				// kept as a flag, since a number could be taken for a real angle.
				pose.myFovFlag = fov != "none";
				pose.myFov = pose.myFovFlag ? std::stof(fov) : 0.0f;
				anEntry.myPoses.push_back(pose);
			});
	}
}

TEST(TV3D_CinematicCamera, PlayedPathsGiveThePosesOfTheirInterpolation)
{
	std::vector<CinPathPoses> paths = CinLoadPoses();
	ASSERT_EQ(paths.size(), 5u);
	EXPECT_NE(paths[0].myFile.find("benchmark/harbor.campath"), std::string::npos);
	for (const CinPathPoses& path : paths)
	{
		SCOPED_TRACE(path.myFile);
		CinClock clock;
		TV3D_CinematicCamera camera;
		// A value set beforehand, so that a pose marked "none" can show that the path left the
		// camera's field of view alone: 0.9 must still be there.
		camera.GetMainCamera().myFieldOfView = 0.9f;
		ASSERT_TRUE(camera.LoadCampath(path.myFile.c_str()));
		EXPECT_TRUE(camera.myEnabledFlag);
		camera.StartPlaying();
		size_t next = 0;
		const s32 frames = s32(std::lround(camera.myDuration / 0.25f));
		for (s32 frame = 1; frame <= frames && next < path.myPoses.size(); ++frame)
		{
			CinClock::Advance(0.25f);
			camera.Update();
			const CinPose& pose = path.myPoses[next];
			// The camera is stepped in quarter seconds while the table may hold fewer moments, so
			// frames are passed over until the play time meets the next listed pose.
			if (std::fabs(camera.myPlayTime - pose.myTime) > 1e-4f)
				continue;
			++next;
			const auto& m = camera.GetMainCamera().myWorldMatrix.m;
			const QC_Vector3f look(pose.myValues[3], pose.myValues[4], pose.myValues[5]);
			const QC_Vector3f up(pose.myValues[6], pose.myValues[7], pose.myValues[8]);
			// The table's up vector need not be at right angles to the look direction. Right and
			// up are rebuilt with two cross products here, since the camera matrix holds
			// perpendicular axes.
			const QC_Vector3f right = up.Cross(look).GetNormalized();
			const QC_Vector3f trueUp = look.Cross(right).GetNormalized();
			for (s32 i = 0; i < 3; ++i)
			{
				// The tolerance grows with the coordinate: 0.002 near zero, but 0.002 * 101, about
				// 0.2, at a coordinate of 100, to allow for float rounding on large maps.
				EXPECT_NEAR(m[3][i], pose.myValues[i], 2e-3f * (1.0f + std::fabs(pose.myValues[i]))) << "position at " << pose.myTime;
				EXPECT_NEAR(m[2][i], (&look.x)[i], 1e-3f) << "look at " << pose.myTime;
				EXPECT_NEAR(m[1][i], (&trueUp.x)[i], 1e-3f) << "up at " << pose.myTime;
			}
			EXPECT_NEAR(camera.GetMainCamera().myFieldOfView, pose.myFovFlag ? pose.myFov : 0.9f, 1e-4f) << "fov at " << pose.myTime;
		}
		// Needed because of the continue above: a pose whose time is never met would otherwise go
		// unchecked without a failure.
		EXPECT_EQ(next, path.myPoses.size());
	}
}

TEST(TV3D_CinematicCamera, NonLoopingPathStopsAtItsEndAndLoopingOneWraps)
{
	for (const char* name : {"uniform_b", "catmull_loop"})
	{
		SCOPED_TRACE(name);
		CinClock clock;
		TV3D_CinematicCamera camera;
		ASSERT_TRUE(camera.LoadCampath((locCinFixtures + "/paths/" + name + ".campath").c_str()));
		camera.StartPlaying();
		// Forty steps of 0.25 s make 10 s of play, meant to carry both paths past their ends.
		for (s32 frame = 0; frame < 40; ++frame)
		{
			CinClock::Advance(0.25f);
			camera.Update();
		}
		// One check for both files: the path that loops must still be playing, the other must have
		// stopped.
		EXPECT_EQ(camera.myPlayingFlag, camera.myLoopFlag);
		EXPECT_LE(camera.myPlayTime, camera.myDuration);
	}
}

TEST(TV3D_CinematicCamera, DamagedFilesAreRefusedAndLeaveThePath)
{
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(camera.LoadCampath((locCinFixtures + "/paths/uniform_b.campath").c_str()));
	// The state to compare with after each refusal. The camera is deliberately loaded with a good
	// path first, as an empty one could not show that a failed load had wiped something.
	const std::vector<std::string> before = CinDescribeItems(camera);
	const f32 duration = camera.myDuration;
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(locCinFixtures + "/damaged"))
		names.push_back(entry.path().string());
	// A name with no file behind it is added to the damaged ones, so the minimum of 8 below stands
	// for at least seven files found in the folder.
	names.push_back(locCinFixtures + "/damaged/missing.campath");
	ASSERT_GE(names.size(), 8u);
	for (const std::string& name : names)
	{
		LogCapture log;
		EXPECT_FALSE(camera.LoadCampath(name.c_str())) << name;
		EXPECT_EQ(CinDescribeItems(camera), before) << name;
		EXPECT_EQ(camera.myDuration, duration) << name;
	}
	EXPECT_FALSE(camera.LoadCampath(""));
	EXPECT_FALSE(camera.LoadCampath(nullptr));
}

TEST(TV3D_CinematicCamera, OddFilesLoadAsTheFormatReadsThem)
{
	std::ifstream table(locCinFixtures + "/loads.txt");
	std::string name;
	f32 duration;
	s32 positions, looks, items;
	s32 rows = 0;
	// The loop ends at the first row that does not parse, which would look like the end of the
	// table; the row count checked after the loop catches a table cut short that way.
	while (table >> name >> duration >> positions >> looks >> items)
	{
		SCOPED_TRACE(name);
		++rows;
		TV3D_CinematicCamera camera;
		ASSERT_TRUE(camera.LoadCampath((locCinFixtures + "/loads/" + name).c_str()));
		EXPECT_EQ(camera.myDuration, duration);
		EXPECT_EQ(camera.GetKeyList(TV3D_CinematicCamera::LIST_POSITION).Count(), positions);
		EXPECT_EQ(camera.GetKeyList(TV3D_CinematicCamera::LIST_LOOK).Count(), looks);
		EXPECT_EQ(camera.myItems.Count(), items);
		CinExpectConsistent(camera);
		// Deleting every keyframe, as the editor's delete key does, leaves
		// no key behind.
		while (camera.GetKeyframeCount() > 0)
		{
			// DeleteKeyframe takes the keyframe out of the camera but does not free it, so the
			// caller deletes it afterwards. Index 0 is used again and again because the rest move
			// up.
			TV3D_CinematicCamera::Keyframe* keyframe = camera.GetKeyframe(0);
			camera.DeleteKeyframe(keyframe);
			delete keyframe;
			CinExpectConsistent(camera);
		}
		for (s32 list = 0; list < TV3D_CinematicCamera::LIST_COUNT; ++list)
			EXPECT_EQ(camera.GetKeyList(TV3D_CinematicCamera::KeyList(list)).Count(), 0);
		// Unit keys without a unit table evaluate to (0, 0, 1).
		camera.Clear();
	}
	EXPECT_EQ(rows, 7);
}

TEST(TV3D_CinematicCamera, SavedPathsReloadEqual)
{
	TestTempFolder folder;
	struct Case
	{
		const char* myName;
		std::string myText;
	};
	const Case cases[] = {
		{"benchmark", ""},
		{"nonuniform", ""},
		// Items that the two-decimal writer lost: a group after time 0, times
		// below -1 and from 100000 on, waits closer than 0.005 s, explosion
		// and war-filter items, odd angles, and a final wait.
		{"awkward",
			"<campath><splinetype value=7 /><loopreplay value=1 /><starttime time=12.345678 /><demooffset time=-3.3 />"
			"<wait time=0.3333333 /><campos x=0.1 y=0.2 z=0.3 /><wait time=0.001 /><lookat x=1e-7 y=123456.789 z=-0.000333 />"
			"<wait time=-2.5 /><setfov fov=33.3333 /><warfilter strength=0.7 duration=1.25 />"
			"<wait time=100005 /><explosion x=1 y=2 z=3 radius=4 strength=5 explosionforce=6 forestdestroyradius=7 />"
			"<camorbitunit distance=12.5 pitch=-37.1234 orbittime=9.75 id=12 /><lookatunit id=511 /><upvector x=0.1 y=0.99 z=-0.05 />"
			"<shakepos x=1 y=2 z=3 duration=0.5 hz=7.77 fade=1 /><shakerot heading=0.5 pitch=-1 bank=2 duration=3 hz=0.1 fade=0 />"
			"<shakerandom strength=3.3 duration=0.25 /><setmood mood=0.123456789 /><wait time=0.0049 /></campath>"},
	};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myName);
		TV3D_CinematicCamera original;
		if (std::string(entry.myName) == "benchmark")
		{
			ASSERT_TRUE(original.LoadCampath((std::string(TVN_CAMPATH_FIXTURES) + "/seeds/harbor.campath").c_str()));
		}
		else if (std::string(entry.myName) == "nonuniform")
		{
			ASSERT_TRUE(original.LoadCampath((locCinFixtures + "/paths/nonuniform_b.campath").c_str()));
		}
		else
		{
			ASSERT_TRUE(original.LoadCampathText(entry.myText.c_str(), u32(entry.myText.size()), "awkward.campath"));
			// Twelve are the tags that act at a moment, from campos to setmood. The waits only
			// move the time on, and splinetype, loopreplay, starttime and demooffset set fields of
			// the path, so none of those is counted.
			EXPECT_EQ(original.myItems.Count(), 12);
		}
		const std::string file = folder.File((std::string(entry.myName) + ".campath").c_str());
		// SaveCampath takes no argument and writes to the name stored in the camera, so this line
		// redirects the save from the fixture to the temporary folder.
		original.myFileName = file.c_str();
		original.SaveCampath();
		EXPECT_STREQ(original.GetLastMessage(), "Cam path saved");
		TV3D_CinematicCamera loaded;
		ASSERT_TRUE(loaded.LoadCampath(file.c_str()));
		CinExpectSamePath(loaded, original);
		// Lines end in CR LF.
		const std::string text = TestTempFolder::Read(file);
		// The closing tag has 10 characters and CR LF adds 2, so finding it at size - 12 also
		// proves that nothing follows it.
		EXPECT_EQ(text.rfind("</campath>\r\n"), text.size() - 12);
	}
}

TEST(TV3D_CinematicCamera, EditingCommandsWriteAPathThatReadsBackEqual)
{
	TestTempFolder folder;
	CinConsole console;
	CinClock clock;
	const std::string file = folder.File("edited.campath");
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(console.Run("CinCamNew", file.c_str()));
	EXPECT_TRUE(camera.myEnabledFlag);
	CinKeyboard keyboard;
	// Three keyframes from three views, 1.3 s of game time apart.
	const QC_Vector3f places[3] = {{100.0f, 40.0f, 100.0f}, {180.0f, 45.0f, 140.0f}, {260.0f, 60.0f, 150.0f}};
	for (const QC_Vector3f& place : places)
	{
		CinPlaceCamera(camera.GetMainCamera(), place, QC_Vector3f(1.0f, -0.3f, 0.7f));
		CinClock::Advance(1.3f);
		// Adds at the current view and time and selects the new keyframe, which is why the
		// selection stands at 2 after three rounds.
		camera.AddKeyframe(&keyboard);
	}
	ASSERT_EQ(camera.GetKeyframeCount(), 3);
	EXPECT_EQ(camera.mySelectedKeyframe, 2);
	// The last keyframe: moved up, later, banked and zoomed.
	keyboard.Hold("NUMPAD8", false);
	keyboard.Hold("NUMPADPLUS", false);
	keyboard.Hold("NUMPADMUL", false);
	keyboard.Hold("END", false);
	// Keeps the current time but sets the frame length to 0.1 s, in place of the 1.3 s left by the
	// last Advance, before the held keys are applied.
	CinClock::Set(QI_Time::ourCurrentTime, 0.1f);
	camera.EditKeyframe(&keyboard);
	keyboard.ReleaseAll();
	EXPECT_NE(camera.GetKeyframe(2)->myKeys[TV3D_CinematicCamera::LIST_FOV], nullptr);
	// A keyframe inserted between the first two.
	camera.mySelectedKeyframe = 0;
	// With a keyframe other than the last selected, the new one goes in directly behind it:
	// selected 0, inserted as 1, and the old 1 and 2 become 2 and 3.
	camera.AddKeyframe(&keyboard);
	ASSERT_EQ(camera.GetKeyframeCount(), 4);
	EXPECT_EQ(camera.mySelectedKeyframe, 1);
	// Switching keyframes wraps.
	keyboard.Hold("PAGEDOWN", true);
	// PAGEDOWN goes down one from 0 and comes out at 3, the last of the four keyframes.
	camera.mySelectedKeyframe = 0;
	camera.EditKeyframe(&keyboard);
	EXPECT_EQ(camera.mySelectedKeyframe, 3);
	EXPECT_STREQ(camera.GetLastMessage(), "Switched to keyframe 3");
	keyboard.ReleaseAll();
	// The second keyframe deleted.
	keyboard.Hold("DEL", true);
	camera.mySelectedKeyframe = 1;
	camera.EditKeyframe(&keyboard);
	keyboard.ReleaseAll();
	ASSERT_EQ(camera.GetKeyframeCount(), 3);
	CinExpectConsistent(camera);

	ASSERT_TRUE(console.Run("CinCamSaveAs", file.c_str()));
	EXPECT_STREQ(camera.GetLastMessage(), "Cam path saved");
	TV3D_CinematicCamera* edited = &camera;
	std::unique_ptr<TV3D_CinematicCamera> copy;
	{
		// The reloaded path, through the console of a second camera.
		TV3D_CinematicCamera::ourInstance = nullptr;
		// The console commands act on the camera in ourInstance. With the pointer cleared first,
		// this new camera takes that place and the load reaches it, leaving the edited one
		// untouched for the comparison.
		copy = std::make_unique<TV3D_CinematicCamera>();
		ASSERT_TRUE(console.Run("CinCamLoad", file.c_str()));
		CinExpectSamePath(*copy, *edited);
	}
}

TEST(TV3D_CinematicCamera, ConsoleCommandsRefuseByTable)
{
	TestTempFolder folder;
	CinConsole console;
	const std::string file = folder.File("refused.campath");
	struct Case
	{
		const char* myCommand;
		std::string myArgument;
		bool myCameraFlag;
		bool myEnabledFlag;
		bool myResult;
	};
	// The columns are command, argument, whether a camera exists, whether it is enabled, and the
	// handler's answer. A camera that can't carry out the command answers false, whereas with no
	// camera at all the handlers answer true and do nothing.
	const Case cases[] = {
		{"CinCamSaveAs", file, true, false, false},
		{"CinCamSaveAs", "", true, true, false},
		{"CinCamNew", "", true, true, false},
		{"CinCamLoad", folder.File("missing.campath"), true, true, false},
		{"CinCamLoad", "", true, true, false},
		{"CinCamSaveAs", file, false, false, true},
		{"CinCamNew", "", false, false, true},
		{"CinCamLoad", "", false, false, true},
		{"CinCamDisable", "", false, false, true},
		{"GetSelectedUnitId", "", false, false, true},
		{"VideoRecordingStop", "", false, false, true},
		{"AudioRecordingStop", "", false, false, true},
	};
	{
		// The recorders' and the camera's commands exist once a camera was
		// made; the camera's stay after it.
		TV3D_CinematicCamera first;
	}
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(std::string(entry.myCommand) + " \"" + entry.myArgument + "\"");
		std::unique_ptr<TV3D_CinematicCamera> camera;
		if (entry.myCameraFlag)
		{
			camera = std::make_unique<TV3D_CinematicCamera>();
			ASSERT_TRUE(camera->LoadCampath((locCinFixtures + "/paths/uniform_b.campath").c_str()));
			camera->myEnabledFlag = entry.myEnabledFlag;
		}
		// Taken before the command runs, since a refused new or load must leave the loaded path as
		// it was.
		const s32 items = camera ? camera->myItems.Count() : 0;
		if (std::string(entry.myCommand) == "VideoRecordingStop" || std::string(entry.myCommand) == "AudioRecordingStop")
		{
			// Without a camera the recorders' commands are gone with it.
			std::vector<const QR_ConsoleCommand*> commands;
			EXPECT_EQ(console.myConsole.FindCommands(entry.myCommand, commands), 0);
			continue;
		}
		EXPECT_EQ(console.Run(entry.myCommand, entry.myArgument.c_str()), entry.myResult);
		if (camera)
		{
			EXPECT_EQ(camera->myItems.Count(), items);
		}
	}
	// The save commands in the table name this file, once with a disabled camera and once with
	// none, so its absence shows that a refusal writes nothing.
	EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(TV3D_CinematicCamera, AutoRecordVariablesGoWithTheCameraAndComeBackWithTheNext)
{
	CinConsole console;
	{
		TV3D_CinematicCamera camera;
		QR_ConsoleVariable* video = console.myConsole.FindVariable("CinAutoRecordVideo");
		ASSERT_NE(video, nullptr);
		ASSERT_TRUE(console.myConsole.SetVariableText(*video, "yes"));
		// The console writes straight through the address of the camera's own field, without a
		// call into the camera. That is why the variable has to disappear together with the
		// camera.
		EXPECT_TRUE(camera.myAutoRecordVideoFlag);
		ASSERT_NE(console.myConsole.FindVariable("gametime"), nullptr);
	}
	EXPECT_EQ(console.myConsole.FindVariable("CinAutoRecordVideo"), nullptr);
	EXPECT_EQ(console.myConsole.FindVariable("CinAutoRecordAudio"), nullptr);
	// Setting it now reaches no camera: the name is unknown.
	console.myConsole.ExecCommand("CinAutoRecordAudio 1", false);
	TV3D_CinematicCamera next;
	QR_ConsoleVariable* audio = console.myConsole.FindVariable("CinAutoRecordAudio");
	ASSERT_NE(audio, nullptr);
	// The name is registered afresh for the new camera. An address kept from the previous one
	// would point into a destroyed object.
	EXPECT_EQ(audio->myAddress, &next.myAutoRecordAudioFlag);
	EXPECT_FALSE(next.myAutoRecordAudioFlag);
}

namespace
{
	// A renderer whose captured frame is a pattern that changes per frame.
	class CinPatternRender : public QR_RecordingRender
	{
	public:
		bool CaptureFrame(u8* aDestination) override
		{
			// The frame is packed, three bytes a pixel with no padding between rows. A byte is x *
			// 7 + y * 13 + c * 50 + frame * 3, cut to 8 bits: x 1, y 2, c 1 in frame 0 gives 83.
			// Tests can therefore compute the expected value of a pixel from its place and frame
			// number.
			const s32 width = mySettings.myWidth;
			const s32 height = mySettings.myHeight;
			for (s32 y = 0; y < height; ++y)
				for (s32 x = 0; x < width; ++x)
					for (s32 c = 0; c < 3; ++c)
						aDestination[(y * width + x) * 3 + c] = u8(x * 7 + y * 13 + c * 50 + myFrames * 3);
			++myFrames;
			return true;
		}
		s32 myFrames = 0;
	};

	// What a command prints, and its exit status.
	std::string CinRun(const std::string& aCommand, s32& aStatusOut)
	{
		std::string out;
		// Stays -1 when the command can't be started, and is -1 again below when it ended by a
		// signal, so comparing with 0 covers those cases too.
		aStatusOut = -1;
		FILE* pipe = popen(aCommand.c_str(), "r");
		if (!pipe)
			return out;
		// Reads to the end before pclose waits for the process; a command with more output than
		// the pipe holds would otherwise block while being waited for.
		for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
			out += char(c);
		const int status = pclose(pipe);
		aStatusOut = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return out;
	}
}

TEST(TV3D_CinematicCamera, RecordingCommandsWriteFramesOfAPlayedPathAndStopAtItsEnd)
{
	TestTempFolder folder;
	CinConsole console;
	CinClock clock;
	CinPatternRender render;
	render.mySettings.myWidth = 4;
	render.mySettings.myHeight = 3;
	// The global renderer pointer refers to a local object here, so it is cleared again at the end
	// of the test.
	QR_Render::ourRenderer = &render;
	ASSERT_TRUE(QC_ImageFactory::Create());
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(camera.LoadCampath((locCinFixtures + "/paths/uniform_b.campath").c_str()));
	camera.myFileName = folder.File("flight.campath").c_str();
	camera.myAutoRecordVideoFlag = true;
	camera.myAutoRecordAudioFlag = true;
	console.myConsole.ExecCommand("VideoRecordToTGA 1", false);
	ASSERT_TRUE(camera.myVideoRecorder.myToTgaFlag);
	ASSERT_TRUE(console.Run("VideoRecordingStart", camera.myFileName.GetText()));
	ASSERT_TRUE(console.Run("AudioRecordingStart", camera.myFileName.GetText()));
	EXPECT_TRUE(camera.myVideoRecorder.IsRecording());
	EXPECT_TRUE(camera.myAudioRecorder.IsRecording());
	EXPECT_TRUE(PL3D_World::ourVideoRecordingFlag);
	camera.StartPlaying();
	// Eight 16-bit samples, 16 bytes in the file, with both ends of the range among them so that
	// clipping or a wrong sign would show.
	const s16 block[8] = {1, -1, 300, -300, 32767, -32768, 0, 7};
	s32 frames = 0;
	// The frame limit ends the loop with a failed check, not a hang, should the path never stop.
	while (camera.myPlayingFlag && frames < 1000)
	{
		CinClock::Advance(1.0f / 30.0f);
		// Update comes before the recorder calls. In the frame in which the path ends it stops
		// both recordings, so the three calls after it add nothing, and the files hold one frame
		// less than the loop counted.
		camera.Update();
		camera.myAudioRecorder.AppendSamples(block, 8);
		camera.myAudioRecorder.FlushCapturedAudio();
		camera.myVideoRecorder.RecordInternal();
		++frames;
	}
	// The path's end stopped both recordings.
	EXPECT_FALSE(PL3D_World::ourVideoRecordingFlag);
	EXPECT_FALSE(camera.myPlayingFlag);
	EXPECT_FALSE(camera.myVideoRecorder.IsRecording());
	EXPECT_FALSE(camera.myAudioRecorder.IsRecording());
	EXPECT_STREQ(camera.GetLastMessage(), "Stopping video recording");
	// Summing 1/30 in floats can reach the end a frame early or late, hence the margin of two.
	EXPECT_NEAR(f32(frames), camera.myDuration * 30.0f, 2.0f);
	// One TGA per played frame but the last (the path's end stopped the
	// recording first), and the sound in its file.
	EXPECT_EQ(camera.myVideoRecorder.GetFrameCount(), frames - 1);
	for (s32 frame : {0, frames - 2})
	{
		QC_Str<char> name;
		camera.myVideoRecorder.GetFrameFileName(frame, name);
		QC_Image* image = QC_ImageFactory::LoadImage(name.GetText(), 24, -1, -1);
		ASSERT_NE(image, nullptr) << name.GetText();
		u8 rgba[4];
		// The top left pixel is the capture's last row (bottom first), B G R.
		ASSERT_TRUE(image->GetPixelRGBA(0, 0, rgba));
		// For column 0 of row 2 in the first frame this is 26 + 100 = 126 for red, and the blue
		// byte below is 26. Swapped channels or a picture turned upside down would give other
		// numbers.
		EXPECT_EQ(rgba[0], u8(2 * 13 + 2 * 50 + frame * 3));
		EXPECT_EQ(rgba[2], u8(2 * 13 + frame * 3));
		QC_Image::Delete(image);
	}
	QC_Str<char> missing;
	camera.myVideoRecorder.GetFrameFileName(frames - 1, missing);
	EXPECT_FALSE(std::filesystem::exists(missing.GetText()));
	// The last frame's block came after the recording stopped.
	const std::string wave = TestTempFolder::Read(folder.File("flight_0001.wav"));
	// A 44-byte header, then 16 bytes for each block appended while the recording ran.
	ASSERT_EQ(wave.size(), 44u + size_t(frames - 1) * 16u);
	EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0);
	EXPECT_EQ(std::memcmp(wave.data() + 44, block, 16), 0);
	// A second recording takes the next free name; the command given again
	// stops it.
	ASSERT_TRUE(console.Run("AudioRecordingStart", camera.myFileName.GetText()));
	EXPECT_NE(std::string(camera.myAudioRecorder.GetWaveFileName()).find("flight_0002.wav"), std::string::npos);
	ASSERT_TRUE(console.Run("AudioRecordingStart", camera.myFileName.GetText()));
	EXPECT_FALSE(camera.myAudioRecorder.IsRecording());
	EXPECT_FALSE(std::filesystem::exists(folder.File("flight_0003.wav")));
	QR_Render::ourRenderer = nullptr;
	QC_ImageFactory::Destroy();
}

TEST(TV3D_CinematicCamera, VideoRecordingWritesTheFramesOfAPlayedPathAsAnAvi)
{
	TestTempFolder folder;
	CinConsole console;
	CinClock clock;
	CinPatternRender render;
	// Six pixels make 18 bytes a row, which is not a multiple of four. AVI bitmaps pad their rows
	// to four bytes, here to 20, so this width brings the padding into the test.
	render.mySettings.myWidth = 6;
	render.mySettings.myHeight = 5;
	render.mySettings.myGlobalLodFudgeValue = 1.5f;
	QR_Render::ourRenderer = &render;
	{
		TV3D_CinematicCamera camera;
		ASSERT_TRUE(camera.LoadCampath((locCinFixtures + "/paths/uniform_b.campath").c_str()));
		camera.myFileName = folder.File("shots/flight.campath").c_str();
		camera.myAutoRecordVideoFlag = true;
		console.myConsole.ExecCommand("VideoRecordingFps 25", false);
		// The own writer asked for by the second argument.
		ASSERT_TRUE(console.Run("VideoRecordingStart", (std::string(camera.myFileName.GetText()) + " 1").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("shots/flight_0001.avi"));
		// The recording raises the value from 1.5 to 3 while it runs. The 1.5 must be remembered
		// at the start, because the check after the loop expects it back even though the value is
		// changed to 2 meanwhile.
		EXPECT_FLOAT_EQ(render.mySettings.myGlobalLodFudgeValue, 3.0f);
		// A change during the recording is undone at its end.
		render.mySettings.myGlobalLodFudgeValue = 2.0f;
		camera.StartPlaying();
		s32 frames = 0;
		while (camera.myPlayingFlag && frames < 1000)
		{
			CinClock::Advance(1.0f / 25.0f);
			camera.Update();
			(void)camera.myVideoRecorder.RecordInternal();
			++frames;
		}
		EXPECT_FALSE(camera.myVideoRecorder.IsRecording());
		EXPECT_FLOAT_EQ(render.mySettings.myGlobalLodFudgeValue, 1.5f);
		EXPECT_NEAR(f32(frames), camera.myDuration * 25.0f, 2.0f);
		// The path's end stops the recording inside Update, before RecordInternal in the same
		// pass, so the last pass adds no frame.
		const u32 recorded = u32(frames - 1);
		s32 status = -1;
		// The file is read by a separate program and not by the game's own code, so an error
		// shared by writer and reader can't cancel out.
		std::string out = CinRun(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_AVI_READER + " '" + folder.File("shots/flight_0001.avi") + "'", status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("\nstrh.length " + std::to_string(recorded) + "\n"), std::string::npos) << out;
		EXPECT_NE(out.find("\nstrh.rate 25\n"), std::string::npos);
		EXPECT_NE(out.find("\navih.width 6\n"), std::string::npos);
		EXPECT_NE(out.find("\nheader_size 4608\n"), std::string::npos);
		// The second frame as captured: its sum and first bytes.
		u32 sum = 0;
		// The captured pattern once more with frame number 1, which adds 3 to each byte. None of
		// the values exceeds 190, so nothing wraps, and the 90 bytes sum to 8685.
		for (s32 y = 0; y < 5; ++y)
			for (s32 x = 0; x < 6; ++x)
				for (s32 c = 0; c < 3; ++c)
					sum += u8(x * 7 + y * 13 + c * 50 + 3);
		char expected[64];
		// The first pixel's bytes are 0 + 3, 50 + 3 and 100 + 3, in hexadecimal 03, 35 and 67, so
		// the text looked for is "frame 1 8685 033567" on a line of its own.
		std::snprintf(expected, sizeof(expected), "\nframe 1 %u %02x%02x%02x", sum, 3, 53, 103);
		EXPECT_NE(out.find(expected), std::string::npos) << out;

		// The next take; "VideoRecordingFps 0" runs without a fixed frame
		// time and the file gets 30 frames a second.
		console.myConsole.ExecCommand("VideoRecordingFps 0", false);
		ASSERT_TRUE(console.Run("VideoRecordingStart", (folder.File("shots/flight.txt") + " 1").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("shots/flight_0002.avi"));
		// The clock object need not exist in this test; the frame time is looked at only when it
		// does.
		if (QI_Time* time = QI_Time::GetInstance())
		{
			EXPECT_FLOAT_EQ(time->myMinFrameTime.load(), -1.0f);
		}
		EXPECT_TRUE(camera.myVideoRecorder.RecordInternal());
		// A picture that changed its size ends the recording.
		render.mySettings.myWidth = 8;
		// The recording was started at a width of 6, and the frames of one file share a size. The
		// call therefore answers false and closes the file, which keeps the single frame recorded
		// before the change.
		EXPECT_FALSE(camera.myVideoRecorder.RecordInternal());
		EXPECT_FALSE(camera.myVideoRecorder.IsRecording());
		render.mySettings.myWidth = 6;
		out = CinRun(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_AVI_READER + " '" + folder.File("shots/flight_0002.avi") + "'", status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("\nstrh.rate 30\n"), std::string::npos) << out;
		EXPECT_NE(out.find("\nstrh.length 1\n"), std::string::npos) << out;
		// Without the own writer the platform's muxer keeps the frames raw.
		console.myConsole.ExecCommand("VideoRecordingFps 20", false);
		ASSERT_TRUE(console.Run("VideoRecordingStart", folder.File("shots/flight.txt").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("shots/flight_0003.avi"));
		for (s32 frame = 0; frame < 3; ++frame)
			EXPECT_TRUE(camera.myVideoRecorder.RecordInternal());
		ASSERT_TRUE(console.Run("VideoRecordingStop", ""));
		out = CinRun("ffprobe -v error -show_streams -of flat '" + folder.File("shots/flight_0003.avi") + "' 2>&1", status);
		for (const char* line : {"streams.stream.0.codec_name=\"rawvideo\"", "streams.stream.0.width=6", "streams.stream.0.height=5",
				 "streams.stream.0.r_frame_rate=\"20/1\"", "streams.stream.0.nb_frames=\"3\""})
			EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
		// With overwriting every recording is take 1; TGA takes name their
		// first picture.
		console.myConsole.ExecCommand("VideoRecordingOverwriteFiles 1", false);
		console.myConsole.ExecCommand("VideoRecordToTGA 1", false);
		ASSERT_TRUE(console.Run("VideoRecordingStart", folder.File("shots/intro.txt").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("shots/intro_0001_00000.tga"));
		console.myConsole.ExecCommand("VideoRecordToTGA 0", false);
		// No stop comes between the two starts: this one has to move on from the intro take to its
		// own file. With overwriting on, its number is 0001 again, although takes 1 to 3 of this
		// name exist.
		ASSERT_TRUE(console.Run("VideoRecordingStart", folder.File("shots/flight.txt").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("shots/flight_0001.avi"));
		ASSERT_TRUE(console.Run("VideoRecordingStop", ""));
	}
	QR_Render::ourRenderer = nullptr;
}

namespace
{
	// Another consumer of the final mix.
	class CinMixTap : public QS2_PostmixProcess
	{
	public:
		// The mix is interleaved stereo, so a frame count of 256 means 512 samples to copy.
		void OnPostmix(s16* aSamples, u32 aFrameCount) override { mySamples.insert(mySamples.end(), aSamples, aSamples + aFrameCount * 2); }
		std::vector<s16> mySamples;
	};
}

TEST(TV3D_CinematicCamera, AudioRecordingTapsTheMixUntilItStops)
{
	TestTempFolder folder;
	CinConsole console;
	LogCapture log;
	// Set before the engine is created: blocks are then mixed when the test calls RenderBlock, so
	// the length of a recording can be predicted to the byte.
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << log.Joined();
	QS2_MilesEngine* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	PL3D_World world;
	{
		TV3D_CinematicCamera camera;
		const std::string name = folder.File("mix.campath");
		ASSERT_TRUE(console.Run("AudioRecordingStart", name.c_str()));
		ASSERT_TRUE(camera.myAudioRecorder.HasCapture());
		// The world's render switches are off while the sound records.
		EXPECT_FALSE(world.myRenderSkyboxFlag);
		EXPECT_FALSE(world.myShadowsEnableFlag);
		// The mixer's blocks reach the file through the tap.
		engine->RenderBlock(256);
		engine->RenderBlock(256);
		camera.myAudioRecorder.FlushCapturedAudio();
		ASSERT_TRUE(console.Run("AudioRecordingStop", ""));
		EXPECT_FALSE(camera.myAudioRecorder.HasCapture());
		EXPECT_TRUE(world.myRenderSkyboxFlag);
		EXPECT_TRUE(world.myRenderGrassFlag);
		const std::string wave = TestTempFolder::Read(folder.File("mix_0001.wav"));
		// Two blocks of 256 frames at 4 bytes a frame, two channels of 16 bits, give 2048 bytes
		// after the header.
		EXPECT_EQ(wave.size(), 44u + 512u * 4u);
		// The tap is gone from the mixer before it was freed: blocks mixed
		// now reach nothing.
		engine->RenderBlock(256);
		// A recording still running when the camera goes is stopped with it.
		ASSERT_TRUE(console.Run("AudioRecordingStart", name.c_str()));
		engine->RenderBlock(128);
	}
	engine->RenderBlock(128);
	const std::string second = TestTempFolder::Read(folder.File("mix_0002.wav"));
	// Holds the 128 frames mixed while the camera existed and not the 128 after it. The test never
	// flushed them, so the stop made by the camera's destructor must have written out what was
	// waiting.
	EXPECT_EQ(second.size(), 44u + 128u * 4u);

	// Ten seconds beside another tap on the mix (the producer's recorder
	// may run too): both get every block, the file holds them as mixed.
	{
		TV3D_CinematicCamera camera;
		CinMixTap other;
		other.Start();
		ASSERT_TRUE(console.Run("AudioRecordingStart", folder.File("Takes/Match.wav").c_str()));
		// 1024 + 3386 are 4410 frames, a tenth of a second at 44100 Hz. A hundred rounds make
		// 441000 frames, or 1764000 bytes. The uneven block sizes keep the recorder from relying
		// on a fixed one.
		for (s32 frame = 0; frame < 100; ++frame)
		{
			engine->RenderBlock(1024);
			engine->RenderBlock(3386);
			camera.myAudioRecorder.FlushCapturedAudio();
		}
		ASSERT_TRUE(console.Run("AudioRecordingStop", ""));
		other.Stop();
		const std::string take = TestTempFolder::Read(folder.File("Takes/Match_0001.wav"));
		ASSERT_EQ(take.size(), 44u + 1764000u);
		u32 riffSize = 0;
		u32 dataSize = 0;
		std::memcpy(&riffSize, take.data() + 4, 4);
		std::memcpy(&dataSize, take.data() + 40, 4);
		// The RIFF size leaves out its own first 8 bytes, so it is the data size plus 36; the data
		// size itself stands at offset 40.
		EXPECT_EQ(riffSize, 1764036u);
		EXPECT_EQ(dataSize, 1764000u);
		ASSERT_EQ(other.mySamples.size() * 2, size_t(dataSize));
		EXPECT_EQ(std::memcmp(take.data() + 44, other.mySamples.data(), dataSize), 0);
		// The next take follows.
		ASSERT_TRUE(console.Run("AudioRecordingStart", folder.File("Takes/Match.wav").c_str()));
		EXPECT_EQ(std::string(camera.myAudioRecorder.GetWaveFileName()), folder.File("Takes/Match_0002.wav"));
	}
	// Both recordings' cameras have gone out of scope by now, so no recorder is still attached to
	// the mix when the engine is shut down.
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}

TEST(TV3D_CinematicCamera, AudioRecordingKeepsAToneAtItsPitch)
{
	// One second of a 1 kHz tone handed to the recorder as the tap does.
	TestTempFolder folder;
	CinConsole console;
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(console.Run("AudioRecordingStart", folder.File("tone.wav").c_str()));
	std::vector<s16> block(441 * 2);
	for (s32 part = 0; part < 100; ++part)
	{
		// The phase is computed from the running frame number part * 441 + i and not from i alone,
		// so the tone goes on smoothly from one block to the next.
		for (s32 i = 0; i < 441; ++i)
			block[size_t(i) * 2] = block[size_t(i) * 2 + 1] =
				s16(12000.0 * std::sin(2.0 * 3.14159265358979 * 1000.0 * f64(part * 441 + i) / 44100.0));
		// The count is in samples and not in frames: 882 for 441 stereo frames.
		camera.myAudioRecorder.AppendSamples(block.data(), u32(block.size()));
		(void)camera.myAudioRecorder.FlushCapturedAudio();
	}
	ASSERT_TRUE(console.Run("AudioRecordingStop", ""));
	s32 status = -1;
	const std::string out = CinRun(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_WAVE_PEAK + " '" + folder.File("tone_0001.wav") + "'", status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(out, "rate 44100 channels 2 frames 44100 peak 1000.0\n");
}

TEST(TV3D_CinematicCamera, ARecordingGoesOnIntoTheFollowOnPathsTake)
{
	TestTempFolder folder;
	CinConsole console;
	CinClock clock;
	CinPatternRender render;
	render.mySettings.myWidth = 4;
	render.mySettings.myHeight = 3;
	QR_Render::ourRenderer = &render;
	{
		// Both names get the same path, so the test is about the change of file and not about
		// differences in the paths.
		const std::string path = TestTempFolder::Read(locCinFixtures + "/paths/uniform_b.campath");
		TestTempFolder::Write(folder.File("intro_3.campath"), path);
		TestTempFolder::Write(folder.File("intro_4.campath"), path);
		TV3D_CinematicCamera camera;
		ASSERT_TRUE(camera.LoadCampath(folder.File("intro_3.campath").c_str()));
		camera.myAutoRecordVideoFlag = true;
		ASSERT_TRUE(console.Run("VideoRecordingStart", (folder.File("intro_3.campath") + " 1").c_str()));
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("intro_3_0001.avi"));
		camera.StartPlaying();
		s32 frames = 0;
		// Leaves the loop as soon as the camera has gone over to the second file, while the
		// recording is still running and its new take can be inspected.
		while (camera.myPlayingFlag && std::string(camera.myFileName.GetText()).find("intro_4") == std::string::npos && frames < 1000)
		{
			CinClock::Advance(1.0f / 30.0f);
			camera.Update();
			(void)camera.myVideoRecorder.RecordInternal();
			++frames;
		}
		// The path went on into intro_4, the recording into its take, still
		// with the own writer.
		EXPECT_TRUE(camera.myPlayingFlag);
		EXPECT_TRUE(camera.myVideoRecorder.IsRecording());
		EXPECT_EQ(std::string(camera.myVideoRecorder.GetFileName()), folder.File("intro_4_0001.avi"));
		EXPECT_TRUE(camera.myVideoRecorder.UsesOwnWriter());
		EXPECT_TRUE(std::filesystem::exists(folder.File("intro_3_0001.avi")));
		ASSERT_TRUE(console.Run("VideoRecordingStop", ""));
	}
	QR_Render::ourRenderer = nullptr;
}

TEST(TV3D_CinematicCamera, EndOfAPathContinuesWithItsNumberedFollowOn)
{
	struct Case
	{
		const char* myName;
		const char* myNext; // null: none
	};
	// The number after the last underscore goes up by one and the extension stays. Text that is no
	// number counts as 0, so flight_x leads to flight_1. The search covers the whole string,
	// folders included: dir_2/flight.campath has its last underscore in the folder name and
	// becomes dir_3.campath.
	const Case cases[] = {{"flight_3.campath", "flight_4.campath"}, {"a_b_9.campath", "a_b_10.campath"}, {"flight_x.campath", "flight_1.campath"},
		{"flight.campath", nullptr}, {"flight_7", "flight_8"}, {"dir_2/flight.campath", "dir_3.campath"}};
	for (const Case& entry : cases)
	{
		QC_Str<char> next;
		EXPECT_EQ(TV3D_CinematicCamera::MakeFollowOnName(entry.myName, next), entry.myNext != nullptr) << entry.myName;
		if (entry.myNext)
		{
			EXPECT_STREQ(next.GetText(), entry.myNext);
		}
	}

	TestTempFolder folder;
	CinClock clock;
	TestTempFolder::Write(folder.File("shot_1.campath"), "<campath><campos x=1 y=2 z=3 /><wait time=1 /></campath>");
	TestTempFolder::Write(folder.File("shot_2.campath"), "<campath><campos x=7 y=8 z=9 /><wait time=0.5 /></campath>");
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(camera.LoadCampath(folder.File("shot_1.campath").c_str()));
	camera.StartPlaying();
	s32 frames = 0;
	while (camera.myPlayingFlag && frames < 100)
	{
		CinClock::Advance(0.25f);
		camera.Update();
		++frames;
	}
	// Four frames of the first path, then the second from its start.
	EXPECT_EQ(frames, 4 + 2);
	EXPECT_EQ(std::string(camera.myFileName.GetText()), folder.File("shot_2.campath"));
	EXPECT_EQ(camera.GetMainCamera().myWorldMatrix.m[3][0], 7.0f);
}

// The world's view for a test: the world keeps it without owning it.
class PL3D_WorldTestAccess
{
public:
	static void SetView(PL3D_World& aWorld, QR_View* aView) { aWorld.myView = aView; }
};

// With the path shown the editor picks the keyframe under the program's
// cursor: a keyframe off the screen's centre is hovered while the cursor is
// on it, the one at the centre once the cursor is there.
TEST(TV3D_CinematicCamera, TheEditorPicksTheKeyframeUnderTheCursor)
{
	PL3D_World world;
	QR_View view(nullptr);
	view.myCamera.SetViewport(0, 0, 800, 600, 0.0f);
	PL3D_WorldTestAccess::SetView(world, &view);
	// The keyframes 100 units along the rays through the centre and
	// through (0.8, 0.3).
	f32 ahead[3];
	f32 aside[3];
	// The screen position is given as fractions of the width and height, the same units the cursor
	// cases use further down.
	world.ScreenToWorldRay(ahead, 0.5f, 0.5f);
	world.ScreenToWorldRay(aside, 0.8f, 0.3f);
	char path[256];
	std::snprintf(path, sizeof(path),
		"<campath><campos x=%f y=%f z=%f /><wait time=1 /><campos x=%f y=%f z=%f /></campath>", double(ahead[0] * 100.0f),
		double(ahead[1] * 100.0f), double(ahead[2] * 100.0f), double(aside[0] * 100.0f), double(aside[1] * 100.0f),
		double(aside[2] * 100.0f));
	TV3D_CinematicCamera camera;
	ASSERT_TRUE(camera.LoadCampathText(path, u32(std::strlen(path)), "cursor.campath"));
	// The camera stands at the origin, the point from which the two keyframes were placed 100
	// units out along their rays.
	CinPlaceCamera(camera.GetMainCamera(), QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	camera.myShowPathFlag = true;
	CinKeyboard keyboard;
	QI_InputDevice mouse(QI_InputDevice::KIND_MOUSE, u"test mouse", 3, 8, 8);
	PLCO_ControllerOptions options;
	options.ResetToDefaults();
	options.SetReady(true);
	PLP_Cursor cursor(nullptr, &options, false);
	const struct
	{
		f32 myX;
		f32 myY;
		s32 myHovered;
	} cases[] = { { 0.8f, 0.3f, 1 }, { 0.5f, 0.5f, 0 } };
	for (const auto& c : cases)
	{
		// The position comes from the cursor object while the mouse device never moves, so a hover
		// that followed the device would fail one of the two cases.
		cursor.SetPosition(c.myX, c.myY);
		camera.HandleEditorKeys(&keyboard, &mouse);
		EXPECT_EQ(camera.myHoveredKeyframe, c.myHovered) << c.myX << ", " << c.myY;
	}
	// The view was declared after the world and so is destroyed first; the world must let go of
	// its pointer before that happens.
	PL3D_WorldTestAccess::SetView(world, nullptr);
}

TEST(TV3D_CinematicCamera, PickingSelectsTheKeyframeOnTheViewRay)
{
	// A world without a view casts its rays along +z from the camera.
	PL3D_World world;
	TV3D_CinematicCamera camera;
	const std::string path = "<campath><campos x=50 y=0 z=100 /><wait time=1 /><campos x=2 y=1 z=100 /><wait time=1 />"
							 "<campos x=0 y=0 z=-100 /></campath>";
	// Seen along +z from the origin, keyframe 0 lies 50 units beside the ray, keyframe 1 about 2.2
	// units (2 across and 1 up), and keyframe 2 exactly on the line but behind the camera. Only
	// keyframe 1 may be picked.
	ASSERT_TRUE(camera.LoadCampathText(path.c_str(), u32(path.size()), "pick.campath"));
	CinPlaceCamera(camera.GetMainCamera(), QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	QI_InputDevice mouse(QI_InputDevice::KIND_MOUSE, u"test mouse", 3, 8, 8);
	camera.PickKeyframe(&mouse, 0.5f, 0.5f);
	EXPECT_EQ(camera.myHoveredKeyframe, 1);
	// Hovering alone doesn't change the selection; that takes button 0 held down, as the next call
	// shows.
	EXPECT_EQ(camera.mySelectedKeyframe, 0);
	mouse.GetButton(0)->myDownFlag = true;
	camera.PickKeyframe(&mouse, 0.5f, 0.5f);
	EXPECT_EQ(camera.mySelectedKeyframe, 1);
	EXPECT_STREQ(camera.GetLastMessage(), "Switched to keyframe 1");
	// Nothing on the ray: nothing hovered.
	CinPlaceCamera(camera.GetMainCamera(), QC_Vector3f(500.0f, 0.0f, 0.0f), QC_Vector3f(0.0f, 0.0f, 1.0f));
	camera.PickKeyframe(&mouse, 0.5f, 0.5f);
	// From x = 500 the nearest keyframe is 450 units beside the ray. The earlier hover has to be
	// reset and not kept.
	EXPECT_EQ(camera.myHoveredKeyframe, TV3D_CinematicCamera::NO_KEYFRAME);
}
