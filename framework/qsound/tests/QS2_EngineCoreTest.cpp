// Sounds, files, instances and categories of the engine, without listening
// to the mix.
#include "QS2_SoundTestSupport.h"

#include "QC_CommandLine.h"
#include "QS2_File.h"

#include <cstring>
#include <vector>

namespace
{
	class SoundEngineCoreTest : public SoundEngineTest
	{
	protected:
		// Makes a sound of one channel with no envelope. The caller receives one reference and has
		// to release it. The spec is a local, so the description is valid only during the
		// CreateSound call.
		QS2_Sound* MakeSound(const char* aFile, u32 aLimit, u32 aFlags = QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT, u32 aCategory = 0)
		{
			QS2_ChannelSpec spec;
			spec.myFileName = aFile;
			QS2_SoundDesc desc;
			desc.myCategoryKey = aCategory;
			desc.myChannelSpecs = &spec;
			desc.myChannelSpecCount = 1;
			desc.myInstanceLimit = aLimit;
			return myEngine->CreateSound(desc, aFlags);
		}
		// In-memory bytes handed to the engine as a file's content.
		std::vector<u8> mySupplied = std::vector<u8>(600000, 0);
	};
}

TEST_F(SoundEngineCoreTest, OneDescriptionGivesOneSharedSoundWhateverTheCaseOrSlashesOfItsFileName)
{
	const std::string path = SoundFixture("tone_a_44k.wav");
	std::string shouting = path;
	// Turns every slash and changes every letter to upper case, so the two names can match only if
	// the lookup evens out both.
	for (char& c : shouting)
		c = c == '/' ? '\\' : char(std::toupper(u8(c)));
	QS2_Sound* first = MakeSound(path.c_str(), 2);
	QS2_Sound* second = MakeSound(shouting.c_str(), 5);
	ASSERT_NE(first, nullptr) << myLog.Joined();
	EXPECT_EQ(first, second);
	// One reference for each MakeSound call, although both returned the same pointer.
	EXPECT_EQ(first->myReferenceCount, 2);
	// The limit of the later request, 5, has replaced the 2 given first.
	EXPECT_EQ(first->myInstanceLimit, 5u);
	// One file, named with slashes in lower case.
	EXPECT_EQ(QS2_File::GetFileCount(), 1u);
	std::string lower = path;
	for (char& c : lower)
		c = char(std::tolower(u8(c)));
	EXPECT_STREQ(first->myChannels[0].myFile->myName, lower.c_str());
	// Another category is another sound over the same file.
	QS2_Sound* music = MakeSound(path.c_str(), 1, QS2_Engine::CREATE_CATEGORY, 2);
	EXPECT_NE(music, first);
	EXPECT_EQ(music->myChannels[0].myFile, first->myChannels[0].myFile);
	// The file is shared by both sounds, so the counts below reach zero only after all three
	// references are given back.
	QS2_ReleaseSound(music);
	QS2_ReleaseSound(second);
	QS2_ReleaseSound(first);
	EXPECT_EQ(QS2_File::GetFileCount(), 0u);
	EXPECT_EQ(QS2_File::GetBytesInMemory(), 0u);
}

TEST_F(SoundEngineCoreTest, FilesStreamFromTheirTypesLimitAndOnlyWavAndMp3AreTaken)
{
	struct Case
	{
		const char* myName;
		u32 mySize;
		bool myCreatedFlag;
		bool myStreamedFlag;
	};
	const Case cases[] = {
		{"limit.wav", 512000, true, true},
		{"below.wav", 511999, true, false},
		{"limit.mp3", 32768, true, true},
		{"below.mp3", 32767, true, false},
		{"upper.WAV", 100, true, false},
		{"other.ogg", 100, false, false},
		{"wav", 100, false, false},
	};
	// The sizes lie on and just under each limit: 512000 bytes of WAV stream and 511999 stay in
	// memory, and 32768 and 32767 do the same for MP3. The content is all zeros, so acceptance
	// here follows the name: upper case passes, a bare "wav" without a dot does not.
	for (const Case& c : cases)
	{
		QS2_File* file = QS2_File::GetOrCreate(c.myName, mySupplied.data(), c.mySize);
		EXPECT_EQ(file != nullptr, c.myCreatedFlag) << c.myName;
		if (!file)
			continue;
		EXPECT_EQ(file->myStreamedFlag, c.myStreamedFlag) << c.myName;
		file->Release();
	}
	// A sound over a file of another type is not made.
	EXPECT_EQ(MakeSound("music.ogg", 1), nullptr);
	EXPECT_EQ(QS2_File::GetFileCount(), 0u);
}

TEST_F(SoundEngineCoreTest, WavMemoryLimitOptionIsInKibibytes)
{
	// The option is read while the engine is made, so the fixture's engine has to go and the
	// command line be parsed before Create runs.
	QS2_Engine::Shutdown();
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -WavLoadToMemoryLimit 100 -soundaffinity 0"));
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr));
	// The fixture's pointer still refers to the engine just shut down and must be set to the new
	// one.
	myEngine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	QC_CommandLine::Destroy();
	// 100 KiB is 100 × 1024 = 102400 bytes. A file of exactly that size already streams, as the
	// limit itself counts as too large for memory.
	EXPECT_EQ(QS2_File::ourWavMemoryLimit, 102400u);
	EXPECT_TRUE(myLog.Contains("Will not set sound timer affinity to 0"));
	QS2_File* file = QS2_File::GetOrCreate("limit.wav", mySupplied.data(), 102400);
	EXPECT_TRUE(file->myStreamedFlag);
	file->Release();
}

TEST_F(SoundEngineCoreTest, AMissingOrUnreadableFileMakesNoSound)
{
	EXPECT_EQ(MakeSound("no/such/sound.wav", 1), nullptr);
	EXPECT_EQ(QS2_Engine::CreateSoundFromFile("", 0, nullptr, 0), nullptr);
	EXPECT_EQ(QS2_File::GetFileCount(), 0u);
}

TEST_F(SoundEngineCoreTest, PlayingAtTheInstanceLimitDoesNothingUnlessTheInstanceIsToBeDestroyed)
{
	QS2_Sound* sound = MakeSound(SoundFixture("tone_a_44k.wav").c_str(), 1);
	ASSERT_NE(sound, nullptr);
	QS2_SoundInstance* first = myEngine->CreateInstance(sound);
	QS2_SoundInstance* second = myEngine->CreateInstance(sound);
	// From here only the two instances hold the sound, which gives the count of 2 checked below.
	QS2_ReleaseSound(sound);
	ASSERT_TRUE(first->Play(false, 0.0f, 1));
	EXPECT_EQ(sound->myPlayingCount, 1u);
	// Play returns true although nothing starts, so callers cannot tell a full limit from its
	// result; IsPlaying and the zero handle show it.
	EXPECT_TRUE(second->Play(false, 0.0f, 1));
	EXPECT_FALSE(second->IsPlaying());
	EXPECT_EQ(second->myHandles[0].myHandle, 0);
	EXPECT_EQ(sound->myReferenceCount, 2);
	// With this flag set the refused Play destroys the instance, so second must not be touched
	// after the next call.
	second->myDestroyWhenFinishedFlag = true;
	EXPECT_TRUE(second->Play(false, 0.0f, 1));
	// Destroyed: the sound lost that instance's reference.
	EXPECT_EQ(sound->myReferenceCount, 1);
	first->Destroy();
}

TEST_F(SoundEngineCoreTest, StoppingAddsThePlayedTimeAndCountsCompletedPlays)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	// The assertion comes first because the later checks all go through this pointer.
	ASSERT_NE(instance, nullptr);
	// 88244 bytes at 88200 bytes a second.
	EXPECT_NEAR(instance->GetDuration(), 1.0005f, 1e-4f);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	EXPECT_EQ(instance->GetCompletedPlays(), -1);
	// Only the game clock moves and no block is rendered, so the played time comes from the clock.
	// 2.5 s over a duration of 1.0005 s is 2.4988, cut to 2 completed plays.
	QI_Time::ourCurrentTime = 2.5f;
	instance->Stop();
	EXPECT_FLOAT_EQ(instance->myPlayedTime, 2.5f);
	EXPECT_EQ(instance->GetCompletedPlays(), 2);
	EXPECT_TRUE(myEngine->my2DList.Count() == 0);
	instance->Destroy();
}

TEST_F(SoundEngineCoreTest, AOneShotEndsByItselfAndLeavesTheList)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("short_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	EXPECT_EQ(myEngine->myHandlesInUse, 1);
	// 0.05 s of sound: gone after 4096 frames.
	Render(4096);
	// Rendering uses up the voice, but the instance leaves the list and gives back its handle only
	// when the engine is next updated.
	Frame(0.1f);
	EXPECT_FALSE(instance->IsPlaying());
	EXPECT_EQ(myEngine->my2DList.Count(), 0);
	EXPECT_EQ(myEngine->myHandlesInUse, 0);
	instance->Destroy();
}

TEST_F(SoundEngineCoreTest, FadeOutOfZeroWithStopAtEndDestroysOnTheNextUpdate)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	instance->FadeOut(0.0f, true);
	// A fade of zero is stored as a small negative time, so the fade already counts as over at the
	// next update.
	EXPECT_FLOAT_EQ(instance->myFadeTime, -0.01f);
	EXPECT_TRUE(instance->myDestroyWhenFinishedFlag);
	Frame(0.01f);
	EXPECT_EQ(myEngine->my2DList.Count(), 0);
	// No files left means that the instance, its sound and its file are all gone, so the test must
	// not call Destroy itself.
	EXPECT_EQ(QS2_File::GetFileCount(), 0u);
}

TEST_F(SoundEngineCoreTest, CategoriesAreMadeOnFirstUseAndReadAsOneWhenUnknown)
{
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(7), 1.0f);
	myEngine->SetCategoryVolume(7, 0.3f, 0.0f, false);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(7), 0.3f);
	// A fade runs over the game clock.
	myEngine->SetCategoryVolume(7, 0.7f, 2.0f, false);
	Frame(1.0f);
	// Halfway through the 2 s fade from 0.3 to 0.7: 0.3 + 0.4 × 0.5 = 0.5.
	EXPECT_NEAR(myEngine->GetCategoryVolume(7), 0.5f, 1e-6f);
	Frame(1.0f);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(7), 0.7f);
	// Without a category flag a sound goes to index 0, "QS2 " when new.
	QS2_Sound* sound = MakeSound(SoundFixture("tone_a_44k.wav").c_str(), 1, 0);
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(sound->myCategoryIndex, 0);
	// Category 7 was made first and so holds index 0; the sound joins it and no default category
	// is added.
	EXPECT_EQ(myEngine->myCategories[0]->myKey, 7u);
	QS2_ReleaseSound(sound);
}

TEST_F(SoundEngineCoreTest, TheDefaultCategoryIsNamedQs2WhenNoneExists)
{
	QS2_Sound* sound = MakeSound(SoundFixture("tone_a_44k.wav").c_str(), 1, 0);
	ASSERT_NE(sound, nullptr);
	ASSERT_EQ(myEngine->myCategories.Count(), 1);
	u32 key = 0;
	// The key is the four characters copied as bytes into a u32, so its numeric value depends on
	// the machine's byte order.
	std::memcpy(&key, "QS2 ", 4);
	EXPECT_EQ(myEngine->myCategories[0]->myKey, key);
	QS2_ReleaseSound(sound);
}

TEST_F(SoundEngineCoreTest, PanFollowsTheDirectionAndTheStereoSeparationTable)
{
	struct Case
	{
		f32 myX, myY, myZ;
		f32 myPan;
	};
	// Yaw 0: +z ahead, +x to the right.
	const Case cases[] = {
		{0.0f, 0.0f, 5.0f, 0.0f},
		{5.0f, 0.0f, 0.0f, 1.0f},
		{-5.0f, 0.0f, 0.0f, -1.0f},
		{0.0f, 0.0f, -5.0f, 0.0f},
		{5.0f, 0.0f, 5.0f, 0.5f},
		{5.0f, 0.0f, -5.0f, 0.5f},
	};
	// A source straight behind gives 0 like one straight ahead, and one at 45 degrees gives 0.5,
	// not the sine of 0.707.
	for (const Case& c : cases)
		EXPECT_NEAR(myEngine->ComputePan(c.myX, c.myY, c.myZ), c.myPan, 1e-5f) << c.myX << " " << c.myZ;
	// One entry does not scale; two scale by height angle.
	(void)myEngine->myStereoSeparation.Add(0.5f);
	// With a single entry of 0.5 the pan to the side stays at 1.0, as scaling needs two entries to
	// work between.
	EXPECT_NEAR(myEngine->ComputePan(5.0f, 0.0f, 0.0f), 1.0f, 1e-5f);
	(void)myEngine->myStereoSeparation.Add(1.0f);
	// The source is level with the listener and gets the first entry, 0.5, so the pan of 0.5
	// becomes 0.25.
	EXPECT_NEAR(myEngine->ComputePan(5.0f, 0.0f, 5.0f), 0.25f, 1e-5f);
	// Yaw a quarter turn: what was ahead is now to the side.
	myEngine->SetListener(0.0f, 0.0f, 0.0f, 1.5707963f);
	// Emptied so that the table does not scale the result of the next check.
	myEngine->myStereoSeparation.Clear();
	// The absolute value leaves open to which side a positive yaw moves the source.
	EXPECT_NEAR(std::fabs(myEngine->ComputePan(0.0f, 0.0f, 5.0f)), 1.0f, 1e-5f);
}

TEST_F(SoundEngineCoreTest, EnvelopeInterpolatesBetweenItsPoints)
{
	const QS2_EnvelopePoint points[] = {{0.0f, 1.0f}, {10.0f, 0.5f}, {20.0f, 0.0f}};
	const QS2_EnvelopePoint late[] = {{5.0f, 0.8f}, {10.0f, 0.4f}};
	struct Case
	{
		const QS2_EnvelopePoint* myPoints;
		s32 myCount;
		f32 myDistance;
		f32 myVolume;
	};
	// At 5 the volume is halfway from 1.0 to 0.5, which is 0.75. Before the first point its own
	// volume holds (0.8 at distance 2), past the last point the result is 0 here, and a single
	// point gives 0 even at its own distance.
	const Case cases[] = {
		{points, 3, 5.0f, 0.75f},
		{points, 3, 15.0f, 0.25f},
		{points, 3, 25.0f, 0.0f},
		{points, 3, 10.0f, 0.5f},
		{late, 2, 2.0f, 0.8f},
		{points, 1, 0.0f, 0.0f},
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(QS2_Engine::EvaluateEnvelope(c.myPoints, c.myCount, c.myDistance), c.myVolume) << c.myDistance;
}

TEST_F(SoundEngineCoreTest, AThreeDimensionalInstanceAtItsLimitWaitsSilentUntilAPlaceFrees)
{
	const QS2_EnvelopePoint points[] = {{0.0f, 1.0f}, {20.0f, 1.0f}};
	const std::string path = SoundFixture("tone_a_44k.wav");
	QS2_ChannelSpec spec;
	spec.myFileName = path.c_str();
	spec.myEnvelopePoints = points;
	spec.myEnvelopePointCount = 2;
	QS2_SoundDesc desc;
	desc.myChannelSpecs = &spec;
	desc.myChannelSpecCount = 1;
	// One place for two instances makes the second wait.
	desc.myInstanceLimit = 1;
	QS2_Sound* sound = myEngine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT | QS2_Engine::CREATE_3D);
	ASSERT_NE(sound, nullptr);
	QS2_SoundInstance* first = myEngine->CreateInstance(sound);
	QS2_SoundInstance* second = myEngine->CreateInstance(sound);
	QS2_ReleaseSound(sound);
	first->myZ = second->myZ = 5.0f;
	ASSERT_TRUE(first->Play(true, 0.0f, 0));
	ASSERT_TRUE(second->Play(true, 0.0f, 0));
	Frame(0.01f);
	EXPECT_TRUE(first->myAudibleFlag);
	// Unlike the plain sound refused at its limit, this looping 3D instance stays in the playing
	// state and is only inaudible. That lets it take over the place at the update after the first
	// one stops.
	EXPECT_FALSE(second->myAudibleFlag);
	EXPECT_TRUE(second->IsPlaying());
	first->Stop();
	Frame(0.01f);
	EXPECT_TRUE(second->myAudibleFlag);
	first->Destroy();
	second->Destroy();
	// A one-shot started out of range starts its channels and the next
	// update stops it.
	QS2_SoundInstance* far = myEngine->CreateInstance(sound = myEngine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT | QS2_Engine::CREATE_3D));
	QS2_ReleaseSound(sound);
	// The envelope ends at 20, so 30 is out of range.
	far->myZ = 30.0f;
	ASSERT_TRUE(far->Play(false, 0.0f, 1));
	// Play itself does not check the range: the voice exists until the update below stops the
	// instance and clears the handle.
	EXPECT_NE(far->myHandles[0].myHandle, 0);
	Frame(0.01f);
	EXPECT_FALSE(far->IsPlaying());
	EXPECT_EQ(far->myHandles[0].myHandle, 0);
	far->Destroy();
}

TEST_F(SoundEngineCoreTest, ShutdownDestroysTheInstancesLeftFadingOut)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	// The fade needs 5 s and no frame follows, so the instance is still playing when the engine
	// shuts down. It is destroyed there and must not be used afterwards.
	instance->FadeOut(5.0f, true);
	QS2_Engine::Shutdown();
	EXPECT_EQ(QS2_Engine::ourEngine, nullptr);
	EXPECT_EQ(QS2_File::GetFileCount(), 0u);
	// Without an engine every operation does nothing.
	EXPECT_EQ(QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0), nullptr);
}

TEST_F(SoundEngineCoreTest, DecodeToPcmGivesMono44100HzFromEveryFormat)
{
	struct Case
	{
		const char* myFile;
		u32 myMinBytes;
		u32 myMaxBytes;
	};
	// About one second (half a second for the others) of 16-bit mono.
	const Case cases[] = {
		{"tone_a_44k.wav", 88200, 88200},
		{"tone_22k.wav", 88000, 88400},
		{"stereo_44k.wav", 44100, 44100},
		{"adpcm_22k.wav", 42000, 44400},
		{"tone_44k.mp3", 88200, 92000},
	};
	// Sizes are in bytes at two a frame: 88200 bytes are 44100 mono frames, one second, and the
	// 44100 bytes of the stereo file are half a second after mixing down. Resampled and compressed
	// files get a range, since their length need not come out exact.
	for (const Case& c : cases)
	{
		// No bytes are supplied, so the content has to come from the named file.
		QS2_File* file = QS2_File::GetOrCreate(SoundFixture(c.myFile).c_str(), nullptr, 0);
		ASSERT_NE(file, nullptr) << c.myFile;
		u8* pcm = nullptr;
		const u32 bytes = myEngine->DecodeToPcm(&pcm, file);
		EXPECT_GE(bytes, c.myMinBytes) << c.myFile;
		EXPECT_LE(bytes, c.myMaxBytes) << c.myFile;
		// The decoded buffer belongs to the caller and was made with new[].
		delete[] pcm;
		file->Release();
	}
}

TEST_F(SoundEngineCoreTest, ATimedMuteSkippedOverInOneStepLeavesItsCategoryAtItsBase)
{
	myEngine->AddTimedMute(3, 0.0f, 0.5f, 2.0f, 0.5f, 1.0f, 60);
	// A single step of 3 s passes the whole mute, so no update falls inside it; the category must
	// still come back to 1.
	Frame(3.0f);
	EXPECT_EQ(myEngine->myTimedMutes.Count(), 0);
	Frame(1.0f);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(3), 1.0f);
	// A mute given again while it runs starts over and lowers at once.
	myEngine->AddTimedMute(3, 1.0f, 0.5f, 2.0f, 0.5f, 1.0f, 50);
	myEngine->AddTimedMute(3, 1.0f, 0.0f, 2.0f, 0.5f, 0.8f, 50);
	// The second call for the same category and the same last argument restarts the running mute
	// and does not stack another on it.
	EXPECT_EQ(myEngine->myTimedMutes.Count(), 1);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(3), 0.4f);
}

TEST_F(SoundEngineCoreTest, ALoopCountPlaysTheSampleThatManyTimes)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("short_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr);
	// 2205 frames a play: three plays end within 6615 frames.
	ASSERT_TRUE(instance->Play(false, 0.0f, 3));
	// 6144 frames stop short of the 6615 that three plays take, so the third is still running. The
	// next 1024 bring the total to 7168, past the end.
	Render(6144);
	Frame(0.01f);
	EXPECT_TRUE(instance->IsPlaying());
	Render(1024);
	Frame(0.01f);
	EXPECT_FALSE(instance->IsPlaying());
	instance->Destroy();
}

TEST_F(SoundEngineCoreTest, StartPositionPauseAndResumeReachTheVoices)
{
	QS2_SoundInstance* sample = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	QS2_SoundInstance* stream = QS2_Engine::CreateSoundFromFile(SoundFixture("long_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_TRUE(sample && stream);
	EXPECT_FLOAT_EQ(sample->GetPosition(), 0.0f);
	// Both files are positioned before Play, so the voices have to begin there and not at zero.
	sample->SetStartPosition(0.5f, true);
	stream->SetStartPosition(2.0f, true);
	ASSERT_TRUE(sample->Play(false, 0.0f, 1));
	ASSERT_TRUE(stream->Play(false, 0.0f, 1));
	// Nothing has been rendered yet, so the positions read below are the start positions
	// themselves.
	Frame(0.01f);
	EXPECT_NEAR(sample->GetPosition(), 0.5f, 0.002f);
	EXPECT_NEAR(stream->GetPosition(), 2.0f, 0.002f);
	// 4410 frames at 44100 Hz are 0.1 s, the step each position takes below. The tolerance of
	// 0.002 s is about 88 frames.
	Render(4410);
	EXPECT_NEAR(sample->GetPosition(), 0.6f, 0.002f);
	EXPECT_NEAR(stream->GetPosition(), 2.1f, 0.002f);
	myEngine->PauseAll();
	// Rendered while paused: another 0.1 s of output has to leave both positions where they were.
	Render(4410);
	Frame(0.01f);
	EXPECT_NEAR(sample->GetPosition(), 0.6f, 0.002f);
	EXPECT_NEAR(stream->GetPosition(), 2.1f, 0.002f);
	myEngine->ResumeAll();
	Render(4410);
	EXPECT_NEAR(stream->GetPosition(), 2.2f, 0.002f);
	sample->Destroy();
	stream->Destroy();
}

TEST_F(SoundEngineCoreTest, StatisticsSumTheFilesByTypeAndPlace)
{
	// 1048576 / 10 is cut to 104857 bytes, printed as 0.1mb. The MP3 of 524288 bytes is over its
	// limit of 32768, so it counts as streamed, with 0.5mb.
	std::vector<u8> small(1048576 / 10, 0);
	QS2_File* memory = QS2_File::GetOrCreate("a.wav", small.data(), u32(small.size()));
	QS2_File* streamed = QS2_File::GetOrCreate("b.mp3", mySupplied.data(), 524288);
	char text[160];
	QS2_File::FormatStats(text, sizeof(text));
	EXPECT_STREQ(text, "SoundStats: Streamed(MP3: 0.5mb, WAV: 0.0mb) RAM(MP3: 0.0mb, WAV: 0.1mb)");
	QS2_File::DebugDumpFiles();
	// The total is 104857 + 524288 = 629145, so the dump counts the streamed file as well.
	EXPECT_TRUE(myLog.Contains("2 sound files in memory, total: 629145 bytes"));
	EXPECT_TRUE(myLog.Contains("  104857 a.wav"));
	memory->Release();
	streamed->Release();
}

TEST_F(SoundEngineCoreTest, ASourceMovingAwayDropsItsRateByItsReceding)
{
	const QS2_EnvelopePoint points[] = {{0.0f, 1.0f}, {50.0f, 1.0f}};
	const std::string path = SoundFixture("tone_22k.wav");
	QS2_ChannelSpec spec;
	spec.myFileName = path.c_str();
	spec.myEnvelopePoints = points;
	spec.myEnvelopePointCount = 2;
	QS2_SoundDesc desc;
	desc.myChannelSpecs = &spec;
	desc.myChannelSpecCount = 1;
	QS2_Sound* sound = myEngine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_3D);
	ASSERT_NE(sound, nullptr);
	QS2_SoundInstance* instance = myEngine->CreateInstance(sound);
	QS2_ReleaseSound(sound);
	instance->myRecedingPitchFlag = true;
	instance->myZ = 5.0f;
	ASSERT_TRUE(instance->Play(true, 0.0f, 0));
	Frame(0.01f);
	Frame(0.01f);
	// While the source stands still it plays at the file's own rate.
	EXPECT_EQ(instance->myParams[0].myRate, 22050u);
	// 10 units away in a frame: 1 − 10 × 0.005.
	instance->myZ = 15.0f;
	Frame(0.01f);
	// 22050 × 0.95 = 20947.5, cut to a whole number.
	EXPECT_EQ(instance->myParams[0].myRate, 20947u);
	// Coming nearer does not raise it.
	instance->myZ = 10.0f;
	Frame(0.01f);
	// Coming 5 units nearer would give 22050 × 1.025 = 22601 if the rule worked both ways; the
	// rate only returns to the file's own.
	EXPECT_EQ(instance->myParams[0].myRate, 22050u);
	instance->Destroy();
}
