// Cinematic movies: the same movie read as streamed QMBF and as LightWave
// scene text plays the same matrices, unloading while the loader streams,
// playback positions, damaged files of both forms, and model paths of a
// scene kept inside the data folder.
#include "LogCapture.h"
#include "QR_SplinePath.h"
#include "QI_Time.h"
#include "QM_Movie.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_ModelTestSupport.h"
#include "QR_View.h"
#include "QT_PooledThread.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	std::string MovieFixture(const std::string& aName)
	{
		return std::string(TVN_MOVIE_FIXTURES) + "/" + aName;
	}

	// The pooled threads the streaming loader runs on, for one test.
	struct MoviePool
	{
		// Remembers whether this guard created the pool, so the destructor leaves alone a pool
		// that was already running.
		bool myCreatedFlag = false;
		// CreatePool is reached only when the pool has no threads yet; if it fails, the flag stays
		// false and nothing is shut down later.
		MoviePool() { myCreatedFlag = QT_PooledThread::GetPoolSize() == 0 && QT_PooledThread::CreatePool(); }
		~MoviePool()
		{
			if (myCreatedFlag)
				QT_PooledThread::ShutdownPool();
		}
	};

	// Plays aMovie at aTime on a frame clock standing at aClock.
	void MoviePlay(QM_Movie& aMovie, f32 aTime)
	{
		// The clock is pinned at 100 so that no time passes between SetTime and Update, and every
		// movie is compared at exactly the position asked for.
		QI_Time::ourCurrentTime.store(100.0f);
		// An ASSERT inside a helper leaves only the helper: when SetTime refuses, Update is
		// skipped and the failure recorded, but the calling test goes on.
		ASSERT_TRUE(aMovie.SetTime(aTime)) << aTime;
		aMovie.Update(nullptr);
	}

	// Reads the tab-separated manifest and keeps the records whose first field is aKind. Field 1
	// is the fixture's file name and field 2 a text for the failure messages. Lines without
	// exactly three fields are dropped, and a manifest that cannot be opened gives an empty list,
	// so callers check the number of records.
	std::vector<std::vector<std::string>> MovieManifest(const char* aKind)
	{
		std::vector<std::vector<std::string>> records;
		std::ifstream in(MovieFixture("manifest.txt"));
		std::string line;
		while (std::getline(in, line))
		{
			std::vector<std::string> fields;
			std::istringstream split(line);
			std::string field;
			while (std::getline(split, field, '\t'))
				fields.push_back(field);
			if (fields.size() == 3 && fields[0] == aKind)
				records.push_back(fields);
		}
		return records;
	}
}

TEST(QR_Movie, StreamedQmbfAndSceneTextPlayTheSameMatrices)
{
	// Declared before the movies, because locals are destroyed in reverse order: the threads must
	// outlive a movie that may still be streaming.
	MoviePool pool;
	QM_Movie scene;
	ASSERT_TRUE(scene.Load(MovieFixture("movie.lws").c_str()));
	EXPECT_EQ(scene.myHasErrors, 0) << "a missing null-object model is not a problem";
	QM_Movie streamed;
	ASSERT_TRUE(streamed.LoadBinary(MovieFixture("movie.qmbf").c_str()));
	EXPECT_TRUE(streamed.IsStreaming());
	QM_Movie whole;
	ASSERT_TRUE(whole.LoadBinary(MovieFixture("movie_whole.qmbf").c_str()));
	EXPECT_FALSE(whole.IsStreaming());

	QM_Movie* movies[3] = {&scene, &streamed, &whole};
	for (const QM_Movie* movie : movies)
	{
		// An ASSERT, since the loops below index items 0 to 3 without checking the size again.
		ASSERT_EQ(movie->myItems.size(), 4u);
		EXPECT_FLOAT_EQ(movie->myLength, 3.0f);
		EXPECT_EQ(movie->myView->myAmbientColor, 0x7F7F7Fu);
	}
	// Parents first: the child read second in the scene text comes last.
	const s32 types[4] = {QM_ITEM_MODEL, QM_ITEM_CAMERA, QM_ITEM_LIGHT, QM_ITEM_MODEL};
	// A parent is an index into myItems and -1 means none. Item 3 hangs on item 0, so walking the
	// list forwards meets a parent before its child.
	const s32 parents[4] = {-1, -1, -1, 0};
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(scene.myItems[i]->myType, types[i]) << i;
		EXPECT_EQ(scene.myItems[i]->myParent, parents[i]) << i;
		EXPECT_EQ(streamed.myItems[i]->myParent, parents[i]) << i;
	}
	const QR_Light* lamp = scene.FindLight("LAMP");
	ASSERT_NE(lamp, nullptr);
	EXPECT_FLOAT_EQ(lamp->myColor[1], 0.75f) << "intensity 1.5 scales the colour";
	EXPECT_FLOAT_EQ(scene.myItems[2]->myOverBright, 0.5f);
	EXPECT_EQ(lamp->myType, 1);
	EXPECT_EQ(scene.GetLight(0), lamp);
	EXPECT_EQ(scene.FindLightItem(lamp), scene.myItems[2]);

	// The times run from the first moment to 3.0, which is the movie's length and still a valid
	// position. All three movies are played to the same time before any matrix is compared.
	for (f32 time : {0.0f, 0.4f, 0.9f, 1.5f, 2.2f, 2.9f, 3.0f})
	{
		for (QM_Movie* movie : movies)
			MoviePlay(*movie, time);
		for (u32 i = 0; i < 4; ++i)
		{
			for (u32 r = 0; r < 4; ++r)
				for (u32 c = 0; c < 4; ++c)
				{
					EXPECT_NEAR(streamed.myItems[i]->myMatrix.m[r][c], scene.myItems[i]->myMatrix.m[r][c], 1e-4f)
						<< "streamed, time " << time << " item " << i << " element " << r << c;
					EXPECT_NEAR(whole.myItems[i]->myMatrix.m[r][c], scene.myItems[i]->myMatrix.m[r][c], 1e-4f)
						<< "whole, time " << time << " item " << i << " element " << r << c;
				}
		}
		// Item 1 is the camera in the type table above, and the current camera must be that very
		// item, not a copy of it.
		EXPECT_EQ(streamed.myCurrentCamera, streamed.myItems[1]);
	}
	// At the end: the mover's last key (x 10) placed by the movie's matrix
	// (400, 50, 400); the child 2 to its right in the mover's frame.
	EXPECT_NEAR(scene.myItems[0]->myMatrix.m[3][0], 410.0f, 1e-3f);
	// Row 3 of a matrix holds the translation: 400 from the movie's matrix plus 5 from the mover
	// gives 405, just as 400 + 10 gives 410 for x.
	EXPECT_NEAR(scene.myItems[0]->myMatrix.m[3][2], 405.0f, 1e-3f);
	// Rows 0 and 1 are the mover's own x and y axes in the world. The child's x is therefore the
	// mover's 410 plus 2 steps along the first axis and 1 step along the second.
	EXPECT_NEAR(scene.myItems[3]->myMatrix.m[3][0], 410.0f + 2.0f * scene.myItems[0]->myMatrix.m[0][0] +
			scene.myItems[0]->myMatrix.m[1][0], 1e-3f);
}

TEST(QR_Movie, UnloadingWhileTheLoaderStreamsReturnsAndFreesEverything)
{
	// Outlives each movie of the loop, so every unload meets a pool that is still running.
	MoviePool pool;
	for (f32 time : {0.0f, 0.5f, 1.2f})
	{
		QM_Movie movie;
		ASSERT_TRUE(movie.LoadBinary(MovieFixture("movie.qmbf").c_str()));
		ASSERT_TRUE(movie.IsStreaming());
		// Ask for a later second without waiting for it, then unload.
		QI_Time::ourCurrentTime.store(50.0f + time);
		// SetTime is left out on purpose of the case: only the clock moves, and Unload follows at
		// once, when the loader may still be at work. An unload that never came back would hang
		// the test here.
		movie.Update(nullptr);
		movie.Unload();
		EXPECT_FALSE(movie.IsStreaming()) << time;
		EXPECT_TRUE(movie.myItems.empty()) << time;
	}
}

TEST(QR_Movie, PlaybackPositionsOutsideTheMovieChangeNothing)
{
	// No pool is needed, since this fixture is the one that loads without streaming.
	QM_Movie movie;
	ASSERT_TRUE(movie.LoadBinary(MovieFixture("movie_whole.qmbf").c_str()));
	QI_Time::ourCurrentTime.store(20.0f);
	ASSERT_TRUE(movie.SetTime(1.0f));
	// The clock start is the clock minus the position: 20 - 1 = 19.
	EXPECT_FLOAT_EQ(movie.myClockStart, 19.0f);
	// One position just before 0 and one just past the length of 3. A refused call must leave the
	// clock start of the last accepted one, 19, in place.
	for (f32 time : {-0.01f, 3.01f})
	{
		EXPECT_FALSE(movie.SetTime(time)) << time;
		EXPECT_FLOAT_EQ(movie.myClockStart, 19.0f) << time;
	}
	// The offset is added before the range check: 1.0 + 2.5 = 3.5 lies past the end and is
	// refused, while 0.5 + 2.5 = 3.0 is exactly the end and is accepted. The start then becomes 20
	// - 3 = 17.
	movie.myTimeOffset = 2.5f;
	EXPECT_FALSE(movie.SetTime(1.0f)) << "the offset counts";
	EXPECT_TRUE(movie.SetTime(0.5f));
	EXPECT_FLOAT_EQ(movie.myClockStart, 17.0f);
}

TEST(QR_Movie, DamagedFilesOfBothFormsAreRefused)
{
	MoviePool pool;
	const std::vector<std::vector<std::string>> qmbf = MovieManifest("qmbf");
	// Without a minimum count, an unreadable manifest would give a loop that runs zero times and a
	// test that passes without checking anything.
	ASSERT_GE(qmbf.size(), 10u);
	for (const std::vector<std::string>& record : qmbf)
	{
		QM_Movie movie;
		EXPECT_FALSE(movie.LoadBinary(MovieFixture(record[1]).c_str())) << record[1] << " (" << record[2] << ")";
		// A refused load must also drop whatever items it had read before it met the damage.
		EXPECT_TRUE(movie.myItems.empty()) << record[1];
		EXPECT_FALSE(movie.IsStreaming()) << record[1];
	}
	const std::vector<std::vector<std::string>> scenes = MovieManifest("scene");
	ASSERT_GE(scenes.size(), 4u);
	for (const std::vector<std::string>& record : scenes)
	{
		QM_Movie movie;
		EXPECT_FALSE(movie.Load(MovieFixture(record[1]).c_str())) << record[1] << " (" << record[2] << ")";
		EXPECT_TRUE(movie.myItems.empty()) << record[1];
	}
	// One movie takes all three attempts, so a failed load must leave the object fit for the next
	// one.
	QM_Movie movie;
	EXPECT_FALSE(movie.LoadBinary(MovieFixture("missing.qmbf").c_str()));
	EXPECT_FALSE(movie.Load(MovieFixture("missing.lws").c_str()));
	EXPECT_FALSE(movie.LoadBinary(MovieFixture("movie.lws").c_str())) << "scene text is not QMBF";
}

using QR_MovieModels = QR_ModelFixture;

TEST_F(QR_MovieModels, SceneModelPathsStayInsideTheDataFolder)
{
	// Kept so that the working directory, which the whole process shares, can be put back for the
	// tests that follow.
	char previous[4096];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	// Makes the model fixtures the data folder, which is what lets the plain relative name
	// crate.lwo be found.
	ASSERT_EQ(chdir(TVN_MODEL_FIXTURES), 0);
	TestTempFolder folder;
	// Names the same existing file as the first layer, so a refusal can only come from the form of
	// the path.
	const std::string absolute = std::string(TVN_MODEL_FIXTURES) + "/crate.lwo";
	// The five entries become items 0 to 4 in this order. The null objects name their model
	// without an extension.
	const std::string text = "LWSC\n3\nLoadObjectLayer 1 crate.lwo\nLoadObjectLayer 1 " + absolute +
		"\nLoadObjectLayer 1 ../models/crate.lwo\nAddNullObject crate\nAddNullObject ../models/crate\n";
	TestTempFolder::Write(folder.File("paths.lws"), text);
	{
		// The inner scope destroys the movie while the data folder is still the working directory.
		QM_Movie movie;
		ASSERT_TRUE(movie.Load(folder.File("paths.lws").c_str()));
		ASSERT_EQ(movie.myItems.size(), 5u);
		EXPECT_NE(movie.myItems[0]->myObject, nullptr) << "a path inside the data folder";
		EXPECT_EQ(movie.myItems[1]->myObject, nullptr) << "an absolute path";
		EXPECT_EQ(movie.myItems[2]->myObject, nullptr) << "a path climbing out";
		EXPECT_NE(movie.myItems[3]->myObject, nullptr) << "a null object's model";
		EXPECT_EQ(movie.myItems[4]->myObject, nullptr) << "a null object's model climbing out";
		// A flag and not a count: two layers that failed still give 1.
		EXPECT_EQ(movie.myHasErrors, 1) << "the two model layers not loaded are reported";
	}
	ASSERT_EQ(chdir(previous), 0);
}

TEST(QR_Movie, SceneLightsTakeTheirIntensityTypeAndEnvelopes)
{
	// One channel with two keys, each starting with its value and then its time: 2 at time 0 and
	// 0.5 at time 1.
	const std::string intensityEnvelope =
		"{ Envelope\n 2\n Key 2 0 3 0 0 0 0 0\n Key 0.5 1 3 0 0 0 0 0\n Behaviors 1 1\n}\n";
	// A colour takes three envelopes in a row, one for each of red, green and blue; here they hold
	// a constant 1, 0 and 0.
	const std::string colourEnvelope = "{ Envelope\n 1\n Key 1 0 3 0 0 0 0 0\n Behaviors 1 1\n}\n"
									   "{ Envelope\n 1\n Key 0 0 3 0 0 0 0 0\n Behaviors 1 1\n}\n"
									   "{ Envelope\n 1\n Key 0 0 3 0 0 0 0 0\n Behaviors 1 1\n}\n";
	const std::string text = "LWSC\n3\n"
							 // No intensity line yet: 0, the colour is not scaled. A spot light.
							 "AddLight\nLightName Spot\nLightColor 0.5 0.5 1\nLightType 2\nLightRange 0\n"
							 // An intensity envelope becomes a colour path; the colour stays.
							 "AddLight\nLightName Pulse\nLightIntensity (envelope)\n" +
		intensityEnvelope +
		"LightType 0\nLightRange 20\n"
		// Colour and intensity envelopes together: neither is attached.
		"AddLight\nLightName Both\nLightColor (envelope)\n" +
		colourEnvelope + "LightIntensity (envelope)\n" + intensityEnvelope +
		// A missing model switched off is not reported.
		"LoadObjectLayer 1 nowhere/missing.lwo\nItemActive 0\n";
	TestTempFolder folder;
	TestTempFolder::Write(folder.File("lights.lws"), text);
	// Must exist before Load, as the messages checked at the end are written while loading.
	LogCapture log;
	QM_Movie movie;
	ASSERT_TRUE(movie.Load(folder.File("lights.lws").c_str()));
	ASSERT_EQ(movie.myItems.size(), 4u);

	const QR_Light* spot = movie.FindLight("Spot");
	ASSERT_NE(spot, nullptr);
	EXPECT_FLOAT_EQ(spot->myColor[2], 1.0f);
	EXPECT_EQ(spot->myType, QR_LIGHT_PROJECTOR);
	EXPECT_FLOAT_EQ(spot->myRange, 100.0f) << "a range of 0";
	// Each light gets a bit of its own: the first has 1, the second 2.
	EXPECT_EQ(movie.myItems[0]->myLightMask, 1u);

	const QR_Light* pulse = movie.FindLight("Pulse");
	ASSERT_NE(pulse, nullptr);
	ASSERT_NE(pulse->myColorPath, nullptr);
	EXPECT_EQ(pulse->myColorPath->myNumChannels, 3u);
	// One bit for each animated channel: 7 is binary 111, so red, green and blue all move.
	EXPECT_EQ(pulse->myColorPath->myAnimatedMask, 7);
	EXPECT_FLOAT_EQ(movie.myItems[1]->myOverBright, 1.0f) << "first key 2: clamped to 1";
	EXPECT_EQ(movie.myItems[1]->myLightMask, 2u);
	f32 colour[3];
	// Pulse has no colour line and plays with the 0.5 0.5 1 given for Spot. At time 0 the
	// intensity 2 counts as 1, which leaves 0.5 and 1.
	pulse->myColorPath->Evaluate(0.0f, colour);
	EXPECT_FLOAT_EQ(colour[0], 0.5f) << "the colour times the intensity, at most 1";
	EXPECT_FLOAT_EQ(colour[2], 1.0f);
	// At time 1 the intensity is 0.5, so green is 0.5 * 0.5 = 0.25.
	pulse->myColorPath->Evaluate(1.0f, colour);
	EXPECT_FLOAT_EQ(colour[1], 0.25f);
	EXPECT_EQ(pulse->myType, 0);

	const QR_Light* both = movie.FindLight("Both");
	ASSERT_NE(both, nullptr);
	EXPECT_EQ(both->myColorPath, nullptr);
	EXPECT_TRUE(log.Contains("Cinematics: Dont support color and intensity spline in same light"));
	EXPECT_FALSE(log.Contains("Failed to load model")) << "switched off";
	// ItemActive applies to the item read just before it, here the model layer that follows the
	// three lights.
	EXPECT_EQ(movie.myItems[3]->myActive, 0);
	EXPECT_EQ(movie.myHasErrors, 1);
}
