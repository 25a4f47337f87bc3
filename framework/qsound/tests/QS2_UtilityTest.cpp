// Managed sounds: definitions loaded from compiled game data, delayed and
// preloaded, played by id, and their categories.
#include "QS2_SoundTestSupport.h"

#include "QC_Hash.h"
#include "QS2_File.h"
#include "QS2_Utility.h"

#include <sstream>

namespace
{
	// Builds the source text of one QS_Sound for the compiler. The two optional parts, channel
	// count and specs, can be left out so that tests can make incomplete definitions.
	std::string SoundDefinition(const char* aName, s32 aChannels, const char* aFile, const char* anEnvelope, s32 aBudgetGroup = 0)
	{
		std::ostringstream out;
		out << "QS_Sound " << aName << "\n{\n";
		// A negative count omits the member altogether. The refusal test passes -1 and expects the
		// log to report a channel count of 0.
		if (aChannels >= 0)
			out << "\tmyNumChannels " << aChannels << "\n";
		// With a null file the whole mySpecs block is missing, so anEnvelope and aBudgetGroup have
		// no effect.
		if (aFile)
		{
			out << "\tmySpecs\n\t{\n\t\tQS_SoundSpec\n\t\t{\n\t\t\tmyFileName " << SoundFixture(aFile) << "\n";
			if (anEnvelope)
				out << "\t\t\tmyEnvelope\n\t\t\t{\n" << anEnvelope << "\t\t\t}\n";
			out << "\t\t\tmySoundBudgetGroup " << aBudgetGroup << "\n\t\t}\n\t}\n";
		}
		out << "}\n";
		return out.str();
	}

	// Writes the points in the order given, without sorting or checking them, which lets a test
	// build an envelope whose distances run backwards.
	std::string EnvelopePoints(std::initializer_list<std::pair<f32, f32>> aPoints)
	{
		std::ostringstream out;
		for (const auto& point : aPoints)
			out << "\t\t\t\tQS_EnvelopePoint\n\t\t\t\t{\n\t\t\t\t\tmyDistance " << point.first << "\n\t\t\t\t\tmyVolume " << point.second << "\n\t\t\t\t}\n";
		return out.str();
	}

	// Volume 1 at 0 m, 0.5 at 10 m and 0 at 20 m. The volume checks below rely on values between
	// points being interpolated: 5 m is halfway from 1 to 0.5, which gives 0.75.
	const std::string locTwentyMetres = EnvelopePoints({{0.0f, 1.0f}, {10.0f, 0.5f}, {20.0f, 0.0f}});

	// The managed sounds, the delayed-load flag and the preload ids are static state of
	// QS2_Utility. They outlive a test, so this fixture puts them back after each one.
	class ManagedSoundTest : public SoundEngineTest
	{
	protected:
		void TearDown() override
		{
			// The sounds go while the engine still exists; the base TearDown shuts it down, so it
			// has to come last.
			QS2_Utility::DestroyAll();
			QS2_Utility::ourDelayedLoadFlag = false;
			QS2_Utility::ourPreloadIds.Clear();
			Ice::Delete(myData);
			SoundEngineTest::TearDown();
		}
		// The compiled data of aSource, loaded; its members are the
		// definitions.
		const Ice* Load(const std::string& aSource)
		{
			// Each load gets a file name of its own (sounds1, sounds2, ...), so a second source in
			// the same test does not overwrite the first. AddFromFile shares the counter.
			myName = "sounds" + std::to_string(++myFileCount);
			const std::string ice = WriteSoundData(myName.c_str(), aSource);
			// One loaded root is kept at a time: definitions taken from an earlier Load must not
			// be used after the next one.
			Ice::Delete(myData);
			myData = Ice::Create(ice.c_str());
			EXPECT_NE(myData, nullptr) << myLog.Joined();
			return myData;
		}
		bool AddFromFile(const std::string& aSource)
		{
			myName = "sounds" + std::to_string(++myFileCount);
			return QS2_Utility::AddManagedSoundsFromFile(WriteSoundData(myName.c_str(), aSource).c_str());
		}
		// The key of a managed sound is the hash of its definition's name, as a signed number.
		// Tests use it to find sounds that were loaded by name.
		static s32 Id(const char* aName) { return s32(QC_HashString(aName)); }

		Ice* myData = nullptr;
		std::string myName;
		s32 myFileCount = 0;
	};
}

TEST_F(ManagedSoundTest, DefinitionsAndGroupsLoadFromCompiledDataAndPlayById)
{
	// "gun" stands at the top level and "engine" inside a group. The count of 2 below shows that
	// groups are searched for sounds and are not counted themselves.
	const std::string source = SoundDefinition("gun", 2, "tone_a_44k.wav", locTwentyMetres.c_str(), 0) +
		"QS_SoundGroup vehicles\n{\n" + SoundDefinition("engine", 1, "tone_b_44k.wav", locTwentyMetres.c_str()) + "}\n";
	ASSERT_TRUE(AddFromFile(source)) << myLog.Joined();
	EXPECT_EQ(QS2_Utility::GetManagedCount(), 2u);
	QS2_SoundInstance* gun = QS2_Utility::GetFirstInstance(Id("gun"));
	ASSERT_NE(gun, nullptr);
	EXPECT_TRUE(gun->mySound->my3DFlag);
	// The instance limit comes from myNumChannels, and the maximum distance checked below from the
	// last envelope point.
	EXPECT_EQ(gun->mySound->myInstanceLimit, 2u);
	EXPECT_TRUE(gun->myPitchOffsetFlag);
	EXPECT_TRUE(gun->myRecedingPitchFlag);
	EXPECT_FLOAT_EQ(gun->mySound->myMaxDistance, 20.0f);
	// Adding the same id again keeps the first entry.
	ASSERT_TRUE(AddFromFile(SoundDefinition("gun", 5, "tone_b_44k.wav", locTwentyMetres.c_str())));
	// The second definition asked for 5 channels and another file. Getting the same instance
	// pointer back shows that it was ignored, although the call succeeded.
	EXPECT_EQ(QS2_Utility::GetFirstInstance(Id("gun")), gun);
	EXPECT_TRUE(QS2_Utility::Play(Id("gun")));
	EXPECT_TRUE(gun->IsPlaying());
	EXPECT_FALSE(QS2_Utility::Play(Id("nothing")));
	EXPECT_TRUE(myLog.Contains(std::string("QS2_Utility::Play() failed to find sound for id ") + std::to_string(Id("nothing"))));
	QS2_Utility::DestroySound(Id("gun"));
	// "engine" is the one left. Destroying "gun" again is only logged.
	EXPECT_EQ(QS2_Utility::GetManagedCount(), 1u);
	QS2_Utility::DestroySound(Id("gun"));
	EXPECT_TRUE(myLog.Contains("QS2_Utility::DestroySound() failed to find sound for id"));
	EXPECT_FALSE(QS2_Utility::AddManagedSoundsFromFile("missing.ice"));
	EXPECT_TRUE(myLog.Contains("QS2_Utility::AddManagedSoundsFromFile(): failed to parse 'missing.ice'"));
}

TEST_F(ManagedSoundTest, DelayedDefinitionsLoadOnFirstPlayAndPreloadedOnesAtOnce)
{
	// The flag and the preload ids have to be set before the definitions are added, because adding
	// is when each one is either loaded or left pending.
	QS2_Utility::ourDelayedLoadFlag = true;
	(void)QS2_Utility::ourPreloadIds.Init(4, 4);
	(void)QS2_Utility::ourPreloadIds.Add(Id("preloaded"));
	const std::string source = SoundDefinition("delayed", 1, "tone_a_44k.wav", locTwentyMetres.c_str()) +
		SoundDefinition("preloaded", 1, "tone_b_44k.wav", locTwentyMetres.c_str());
	ASSERT_TRUE(AddFromFile(source)) << myLog.Joined();
	EXPECT_EQ(QS2_Utility::GetManagedCount(), 1u);
	EXPECT_EQ(QS2_Utility::GetPendingCount(), 1u);
	// Only the preloaded sound's file is in memory.
	EXPECT_EQ(QS2_File::GetFileCount(), 1u);
	// Playing the pending id loads it first, which moves it from the pending count to the managed
	// count.
	EXPECT_TRUE(QS2_Utility::PlayAtPosition(Id("delayed"), 0.0f, 0.0f, 5.0f));
	EXPECT_TRUE(myLog.Contains(std::string("QS2_Utility::GetSound() Delayed load for sound ") + std::to_string(Id("delayed"))));
	EXPECT_EQ(QS2_Utility::GetPendingCount(), 0u);
	EXPECT_EQ(QS2_Utility::GetManagedCount(), 2u);
	QS2_SoundInstance* instance = QS2_Utility::GetFirstInstance(Id("delayed"));
	ASSERT_NE(instance, nullptr);
	EXPECT_TRUE(instance->IsPlaying());
	// The volume is read after a frame update. At 5 m the envelope gives 0.75.
	Frame(0.01f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.75f);
}

TEST_F(ManagedSoundTest, CategoriesMuteAndScaleManagedSounds)
{
	ASSERT_TRUE(AddFromFile(SoundDefinition("voice", 1, "tone_a_44k.wav", locTwentyMetres.c_str())));
	ASSERT_TRUE(QS2_Utility::PlayAtPosition(Id("voice"), 0.0f, 0.0f, 5.0f));
	QS2_SoundInstance* instance = QS2_Utility::GetFirstInstance(Id("voice"));
	instance->myLoopCount = 0;
	Frame(0.01f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.75f);
	// The category's volume multiplies the envelope's: 0.75 * 0.5 = 0.375.
	myEngine->SetCategoryVolume(0, 0.5f, 0.0f, false);
	Frame(0.01f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.375f);
	// The master mute silences the mix without touching the volumes.
	CapturingTap tap;
	tap.Start();
	myEngine->Mute();
	Frame(0.01f);
	// With no mixer thread, the tap receives frames only from this call.
	Render(4096);
	s32 peak = 0;
	for (s16 v : tap.myFrames)
		peak = std::max<s32>(peak, std::abs(v));
	EXPECT_EQ(peak, 0);
	myEngine->Unmute();
	Frame(0.01f);
	// Drops the muted frames, so that the second peak is measured on sound rendered after Unmute
	// alone.
	tap.myFrames.clear();
	Render(4096);
	for (s16 v : tap.myFrames)
		peak = std::max<s32>(peak, std::abs(v));
	EXPECT_GT(peak, 3000);
	tap.Stop();
	// A category at 0 takes its 3D sounds out of range.
	myEngine->SetCategoryVolume(0, 0.0f, 0.0f, false);
	Frame(0.01f);
	EXPECT_FALSE(instance->myAudibleFlag);
	// Out of range, the instance no longer holds a voice handle.
	EXPECT_EQ(instance->myHandles[0].myHandle, 0);
}

TEST_F(ManagedSoundTest, PlayAtPositionRestartsOnlyAFartherInstance)
{
	// Two channels allow two instances. The first two successful plays use them up, so every later
	// request has to compete with a playing one.
	ASSERT_TRUE(AddFromFile(SoundDefinition("shot", 2, "tone_a_44k.wav", locTwentyMetres.c_str())));
	const s32 id = Id("shot");
	// At the largest distance of the envelope: nothing.
	EXPECT_FALSE(QS2_Utility::PlayAtPosition(id, 0.0f, 0.0f, 20.0f));
	ASSERT_TRUE(QS2_Utility::PlayAtPosition(id, 0.0f, 0.0f, 4.0f));
	ASSERT_TRUE(QS2_Utility::PlayAtPosition(id, 0.0f, 0.0f, 8.0f));
	// The first instance is the one at 4 m. It is the nearer of the two and has to stay untouched
	// by the requests that follow.
	QS2_SoundInstance* near = QS2_Utility::GetFirstInstance(id);
	EXPECT_FLOAT_EQ(near->myZ, 4.0f);
	// Both play, both nearer than 9 m: nothing.
	EXPECT_FALSE(QS2_Utility::PlayAtPosition(id, 0.0f, 0.0f, 9.0f));
	// At 6 m the one at 8 m restarts there.
	EXPECT_TRUE(QS2_Utility::PlayAtPosition(id, 0.0f, 0.0f, 6.0f));
	EXPECT_FLOAT_EQ(near->myZ, 4.0f);
	QS2_Sound* sound = near->mySound;
	// Still 2: the play at 6 m reused the instance from 8 m instead of adding a third.
	EXPECT_EQ(sound->myPlayingCount, 2u);
	Frame(0.01f);
	s32 atSix = 0;
	// The exact comparison works because 6.0f is stored just as it was passed in.
	for (QS2_SoundInstance* instance : myEngine->my3DList)
		atSix += instance->myZ == 6.0f ? 1 : 0;
	EXPECT_EQ(atSix, 1);
}

TEST_F(ManagedSoundTest, FileSoundsAreKeptOncePerKey)
{
	const std::string path = SoundFixture("tone_a_44k.wav");
	EXPECT_TRUE(QS2_Utility::AddFileSound(77, path.c_str()));
	QS2_SoundInstance* first = QS2_Utility::GetFirstInstance(77);
	// A key already in use still returns true, but the new path is ignored and the first instance
	// stays.
	EXPECT_TRUE(QS2_Utility::AddFileSound(77, SoundFixture("tone_b_44k.wav").c_str()));
	EXPECT_EQ(QS2_Utility::GetFirstInstance(77), first);
	EXPECT_FALSE(first->mySound->my3DFlag);
	// Adding a file sound does not start it; Play does.
	EXPECT_FALSE(first->IsPlaying());
	EXPECT_TRUE(QS2_Utility::Play(77));
	EXPECT_TRUE(first->IsPlaying());
	EXPECT_FALSE(QS2_Utility::AddFileSound(78, ""));
}

TEST_F(ManagedSoundTest, InvalidDefinitionsAreRefusedWithTheirLogLine)
{
	struct Case
	{
		std::string mySource;
		const char* myLine;
	};
	// The third distance, 5, is less than the second, 10, which makes the envelope invalid.
	const std::string backwards = EnvelopePoints({{0.0f, 1.0f}, {10.0f, 0.5f}, {5.0f, 0.2f}});
	// (The compiler writes every member a class declares, so compiled data
	// always has "mySpecs" and "myEnvelope", empty when not given.)
	const Case cases[] = {
		{SoundDefinition("a", -1, "tone_a_44k.wav", locTwentyMetres.c_str()), "QS2_Utility::AddManagedSound(): invalid channel count (0) for '"},
		{"QS_Sound c\n{\n\tmyNumChannels 1\n\tmySpecs\n\t{\n\t}\n}\n", "QS2_Utility::AddManagedSound(): zero specs in '"},
		{SoundDefinition("e", 1, "tone_a_44k.wav", backwards.c_str()), "QS2_Utility::AddManagedSound(): failed to validate spec '"},
		{SoundDefinition("f", 1, "no_such_sound.wav", locTwentyMetres.c_str()), "Could not load sound '"},
	};
	// The four expected lines differ from one another, so a line logged for one case cannot
	// satisfy the check of another.
	for (const Case& c : cases)
	{
		EXPECT_FALSE(AddFromFile(c.mySource)) << c.mySource;
		EXPECT_TRUE(myLog.Contains(c.myLine)) << c.myLine << "\n" << myLog.Joined();
	}
	// A refused definition leaves no entry behind.
	EXPECT_EQ(QS2_Utility::GetManagedCount(), 0u);
	// The stand-alone creation reads the same way.
	const Ice* root = Load(SoundDefinition("g", 1, "tone_a_44k.wav", backwards.c_str()));
	// The same backwards envelope is refused here too, but the log names Create3DSound instead of
	// AddManagedSound.
	EXPECT_EQ(QS2_Utility::Create3DSound(Ice::GetMember(root, "g", Ice::FAIL_LOG)), nullptr);
	EXPECT_TRUE(myLog.Contains("QS2_Utility::Create3DSound(): failed to validate spec '"));
}

TEST_F(ManagedSoundTest, Create3DSoundMakesAStandAloneInstanceButNotForAManagedId)
{
	const Ice* root = Load(SoundDefinition("door", 1, "tone_a_44k.wav", locTwentyMetres.c_str()));
	const Ice* door = Ice::GetMember(root, "door", Ice::FAIL_LOG);
	QS2_SoundInstance* instance = QS2_Utility::Create3DSound(door);
	ASSERT_NE(instance, nullptr) << myLog.Joined();
	EXPECT_TRUE(instance->mySound->my3DFlag);
	// Unlike the managed "gun" above, a stand-alone instance has no pitch offset.
	EXPECT_FALSE(instance->myPitchOffsetFlag);
	EXPECT_EQ(myEngine->myCategories[instance->mySound->myCategoryIndex]->myKey, 4u);
	// The stand-alone instance is destroyed by the test itself. After that the same definition is
	// added as managed, and from then on Create3DSound returns null for it.
	instance->Destroy();
	ASSERT_TRUE(QS2_Utility::AddManagedSound(door, 0));
	EXPECT_EQ(QS2_Utility::Create3DSound(door), nullptr);
}
