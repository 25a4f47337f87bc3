/*
 * Drives an account proxy through a real loopback connection to a scripted test service and checks
 * three things: the callbacks the proxy makes, the queries the service deciphers and the lease
 * file left on disk. A test first scripts the service's answer, then calls the proxy, then pumps
 * the connection's updates until a callback or a query has come. The recorder turns callbacks into
 * lines of text, so outcomes are compared as strings. Time comes from a test clock and the lease
 * goes to a temporary runtime folder, so the tests neither wait for real intervals nor touch the
 * user's own files.
 */
#include "QVH_AccountProxy.h"

#include "LogCapture.h"
#include "QN_Message.h"
#include "QN_WriteMessage.h"
#include "QVH_IAccountProxyCallbacks.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "ScopedVariable.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
	typedef QVH_AccountProtocol AP;

	// Every callback as one line: "login 103 7001", "fatal", ...
	class Recorder : public QVH_IAccountProxyCallbacks
	{
	public:
		void OnIncorrectProtocolVersion(u32 aFirst, u32 aSecond, const char* aText, const char* anOther) override
		{
			// Both texts are added even when empty, which leaves the spaces before them: numbers 0
			// and 0 with no texts give "version 0 0" followed by two spaces, as one case below
			// expects.
			Add("version " + std::to_string(aFirst) + " " + std::to_string(aSecond) + " " + aText + " " + anOther);
		}
		void OnFatalVornholdError() override { Add("fatal"); }
		void OnLoginResponse(const Response& anAnswer) override
		{
			// The profile id stands in the line for refused logins too, so a refusal of a login
			// for 7001 reads "login 104 7001".
			Add("login " + std::to_string(anAnswer.myStatus) + " " + std::to_string(anAnswer.myProfile.myProfileId));
		}
		void OnCreateAccountResponse(const Response& anAnswer) override { Add("create " + Status(anAnswer)); }
		void OnPrepareCreateAccountResponse(const Response& anAnswer) override
		{
			Add("prepare " + Status(anAnswer) + " " + anAnswer.myCountryCode.GetText());
		}
		void OnCredentialsResponse(const Response& anAnswer) override { Add("credentials " + Status(anAnswer)); }
		void OnLogoutAccountResponse(const Response& anAnswer) override { Add("logout " + Status(anAnswer)); }
		void OnRetrieveProfiles(const Response& anAnswer) override
		{
			// The count the answer reports comes first, then how many profiles were kept; they
			// differ for long lists, as in "profiles 103 7 5".
			Add("profiles " + Status(anAnswer) + " " + std::to_string(anAnswer.myProfileCount) + " "
				+ std::to_string(anAnswer.GetKeptProfileCount()));
		}
		void OnVornholdMaintenance() override { Add("maintenance"); }

		// Gives an empty string before the first callback, so a comparison fails with a message
		// instead of reading the back of an empty vector.
		std::string Last() const { return myLines.empty() ? "" : myLines.back(); }

		std::vector<std::string> myLines;
		// Put before each line to tell recorders apart. No separator is added, so a name needs its
		// own trailing space, as in "second ".
		std::string myName;

	private:
		static std::string Status(const Response& anAnswer) { return std::to_string(anAnswer.myStatus); }
		void Add(const std::string& aLine) { myLines.push_back(myName + aLine); }
	};

	class QVH_AccountProxyTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// These two switches are static and outlive the fixture, so their values are kept here
			// and put back in TearDown for the tests that run afterwards.
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			mySavedCompression = QN_Message::GetCompression();
			QN_Message::SetTypeChecking(false);
			QN_Message::SetCompression(true);
			QVH_Clock::Set(&myClock);
			// The lease is enciphered under this name: the lease test has the service decipher it
			// with the phrase "testhost", and a login under another name cannot read it.
			QVH_AccountProxy::SetComputerName("testhost");
			// A failed assertion here skips the test body but not TearDown, which therefore has to
			// cope with a connection and a proxy that were never made.
			ASSERT_TRUE(myService.IsRunning());
			QVH_OnlineSettings settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myPort = myService.GetPort();
			myConnection = std::make_unique<QVH_MasterConnection>(settings);
			// Built on the connection, so the connection is made first here and released last in
			// TearDown.
			myProxy = std::make_unique<QVH_AccountProxy>(*myConnection);
			myProxy->AddCallbacks(&myRecorder);
			myConnection->Start();
			ASSERT_TRUE(QVH_TestService::PumpUntil([&] { myConnection->Update(); },
				[&] { return myConnection->IsConnected(); }));
			// The client can see itself connected before the service has taken the connection in.
			// Waiting here makes sure that "client": 1 in later requests names a client the
			// service knows.
			myService.Must(R"({"op": "wait_client", "timeout": 10})");
		}
		void TearDown() override
		{
			// The proxy goes before the connection it was built on, and both go before the clock
			// is unset. The recorder is declared after the proxy and would be destroyed before it,
			// so leaving this to the member destructors would turn that order round.
			myProxy.reset();
			myConnection.reset();
			QVH_AccountProxy::SetComputerName(nullptr);
			// The clock is a member of this fixture, so the global pointer must not stay behind
			// once the fixture is gone.
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
			QN_Message::SetCompression(mySavedCompression);
		}

		// Queues one answer for the next query numbered aQuery; several for one number are used in
		// the order given. aFields is the inside of a JSON object without braces: 14 with
		// "silent": true becomes {"op": "account_script", "query": 14, "silent": true}. With empty
		// fields the comma is left out too, so the request stays valid JSON.
		void Script(u32 aQuery, const std::string& aFields)
		{
			myService.Must("{\"op\": \"account_script\", \"query\": " + std::to_string(aQuery)
				+ (aFields.empty() ? "" : ", " + aFields) + "}");
		}

		// Updates until the next callback awaited has come (false after the
		// bound); counted over the test, so one that came early is not
		// waited for again.
		bool AwaitCallback()
		{
			++myAwaitedCallbacks;
			// Keeps what each update returned, so a test can count afterwards how many of them
			// failed. The count awaited is compared with the number of recorded lines, so a test
			// that clears those lines must pump for itself.
			return QVH_TestService::PumpUntil([&] { myResults.push_back(myConnection->Update()); },
				[&] { return myRecorder.myLines.size() >= myAwaitedCallbacks; });
		}

		// Updates until the service has received message aIndex; its fields.
		std::string AwaitQuery(u32 anIndex)
		{
			std::string reply;
			// The updates made while waiting also take in answers, so callbacks may be recorded
			// during this call. Their results are not added to myResults.
			bool arrivedFlag = QVH_TestService::PumpUntil([&] { myConnection->Update(); },
				[&] {
					reply = myService.Request(R"({"op": "count", "client": 1})");
					// The index counts from zero, so index 2 needs three messages. The leading "0"
					// turns a missing count into zero, where std::stoul would throw on an empty
					// string.
					return std::stoul("0" + QVH_TestService::Field(reply, "messages")) > anIndex;
				});
			EXPECT_TRUE(arrivedFlag);
			return myService.Must(
				"{\"op\": \"message\", \"client\": 1, \"index\": " + std::to_string(anIndex) + "}");
		}

		// Makes no update, so it tells what the service has received so far without causing
		// another query to be sent.
		u32 Messages() { return u32(std::stoul(QVH_TestService::Field(myService.Must(R"({"op": "count", "client": 1})"), "messages"))); }

		// Scripts the login answer, sends the login and waits for its callback. On return the
		// credentials and the lease of a successful answer are in place, and the login is the
		// service's message 0 if nothing was sent before.
		void LogIn(const std::string& aFields = "")
		{
			Script(2, aFields);
			myProxy->Login("player@example.org", u"s3cret", 7001);
			ASSERT_TRUE(AwaitCallback());
		}

		std::string LeasePath() const { return myRuntime.File("vornholdlease.dat"); }

		// The order matters: the variable below is initialised with this folder's path, so the
		// folder has to be declared first.
		TestTempFolder myRuntime;
		ScopedVariable myRuntimeVariable{"XDG_RUNTIME_DIR", myRuntime.Path().c_str()};
		LogCapture myLog;
		QVH_TestClock myClock;
		QVH_TestService myService;
		std::unique_ptr<QVH_MasterConnection> myConnection;
		std::unique_ptr<QVH_AccountProxy> myProxy;
		Recorder myRecorder;
		std::vector<bool> myResults;
		// Grows by one with each AwaitCallback and is not reset within a test.
		size_t myAwaitedCallbacks = 0;
		bool mySavedTypeChecking = false;
		bool mySavedCompression = false;
	};

	// Every status of the account answers reaches the callback of its answer.
	TEST_F(QVH_AccountProxyTest, EveryStatusReachesItsCallback)
	{
		// myRequest picks the proxy's method and myQuery the number of the query to script. Adding
		// and deleting a profile share query 18, and both are heard as "profiles".
		struct Case
		{
			const char* myRequest;
			u32 myQuery;
			std::string myScript;
			const char* myCallback;
		};
		const Case cases[] = {
			{"login", 2, R"("status": 104, "success": 0)", "login 104 7001"},
			{"login", 2, R"("status": 105, "success": 0)", "login 105 7001"},
			{"login", 2, R"("status": 106, "success": 0)", "login 106 7001"},
			{"login", 2, R"("status": 107, "success": 0)", "login 107 7001"},
			{"login", 2, R"("status": 123, "success": 0)", "login 123 7001"},
			{"login", 2, R"("status": 124, "success": 0)", "login 124 7001"},
			{"login", 2, R"("status": 129, "success": 0)", "login 129 7001"},
			{"login", 2, R"("status": 130, "success": 0)", "login 130 7001"},
			{"login", 2, R"("status": 133, "success": 0)", "login 133 7001"},
			{"login", 2, R"("status": 103, "success": 1)", "login 103 7001"},
			{"create", 4, R"("status": 116)", "create 116"},
			{"create", 4, R"("status": 117, "success": 0)", "create 117"},
			{"create", 4, R"("status": 118, "success": 0)", "create 118"},
			{"create", 4, R"("status": 119, "success": 0)", "create 119"},
			{"prepare", 6, R"("status": 103, "country": "SE")", "prepare 103 SE"},
			{"profiles", 16, R"("status": 103, "profiles": [{"name": "A", "id": 1}], "last_used": 1)", "profiles 103 1 1"},
			{"add", 18, R"("status": 134, "success": 0)", "profiles 134 0 0"},
			{"delete", 18, R"("status": 128, "success": 0)", "profiles 128 0 0"},
			{"login", 2, R"("status": 135)", "maintenance"},
			{"login", 2, R"("type": 20, "status": 101, "values": [133, 7], "texts": ["old", "new"])",
				"version 133 7 old new"},
		};
		// The cases share one connection and one recorder, so results add up over the whole loop.
		// A callback too many in one case would shift the lines of those after it.
		for (const Case& each : cases)
		{
			SCOPED_TRACE(each.myCallback);
			Script(each.myQuery, each.myScript);
			std::string request = each.myRequest;
			if (request == "login")
				myProxy->Login("player@example.org", u"s3cret", 7001);
			else if (request == "create")
				myProxy->CreateAccount("new@example.org", u"s3cret", "SE", true, false);
			else if (request == "prepare")
				myProxy->PrepareCreateAccount();
			else if (request == "profiles")
				myProxy->RetrieveProfiles("player@example.org", u"s3cret");
			else if (request == "add")
				myProxy->AddProfile("player@example.org", u"s3cret", u"Second");
			else
				myProxy->DeleteProfile("player@example.org", u"s3cret", 7002);
			ASSERT_TRUE(AwaitCallback()) << myLog.Joined() << myService.Request(R"({"op": "journal"})");
			EXPECT_EQ(each.myCallback, myRecorder.Last());
		}
		// Only the version answer failed an update.
		EXPECT_EQ(1, std::count(myResults.begin(), myResults.end(), false));
		// The password was sent with nearly every request above, yet must not show up in any log
		// line.
		EXPECT_EQ(0, myLog.CountContaining("s3cret"));
	}

	// What the service deciphers of each query, field by field.
	TEST_F(QVH_AccountProxyTest, TheServiceDeciphersEachQueryInItsFieldOrder)
	{
		// Without valid credentials there is no refresh.
		EXPECT_FALSE(myProxy->RefreshCredentials());
		// Nothing is scripted in this test, so the service answers as it does by default. The
		// queries are numbered from 0 in the order they are sent, which the indexes below rely on.
		myProxy->Login("player@example.org", u"s3cret", 42);
		std::string login = AwaitQuery(0);
		struct Field
		{
			const char* myName;
			std::string myValue;
		};
		// SetUp changes only the host and the port of its settings, so a default object gives the
		// same key id as the connection uses.
		const std::string keyId = std::to_string(QVH_OnlineSettings().myInstallationKeyId);
		for (const Field& field : {Field{"number", "2"}, Field{"version", "134"}, Field{"cipher", "1"},
				 Field{"key_id", keyId}, Field{"status", "100"}, Field{"values", "1 1"},
				 Field{"email", "player@example.org"}, Field{"password", "s3cret"}, Field{"profile", "42"},
				 Field{"has_token", "0"}})
			EXPECT_EQ(field.myValue, QVH_TestService::Field(login, field.myName)) << field.myName << " in " << login;
		// The value differs from run to run, so only its range is checked: at most 15 bits.
		u32 random = u32(std::stoul(QVH_TestService::Field(login, "random")));
		EXPECT_LE(random, 32767u);

		myProxy->CreateAccount("new@example.org", u"pw", "SE", true, false);
		std::string create = AwaitQuery(1);
		EXPECT_EQ("4", QVH_TestService::Field(create, "number"));
		EXPECT_EQ("new@example.org", QVH_TestService::Field(create, "email"));
		EXPECT_EQ("pw", QVH_TestService::Field(create, "password"));
		EXPECT_EQ("SE", QVH_TestService::Field(create, "country"));
		EXPECT_EQ("1 0", QVH_TestService::Field(create, "flags"));

		myProxy->AddProfile("player@example.org", u"pw", u"Zweite");
		std::string add = AwaitQuery(2);
		// Adding and deleting travel in the same query and are told apart by this field. Adding
		// sends profile 0 with the new name, deleting sends the id with an empty name.
		EXPECT_EQ(std::to_string(AP::OPERATION_ADD), QVH_TestService::Field(add, "operation"));
		EXPECT_EQ("0", QVH_TestService::Field(add, "profile"));
		EXPECT_EQ("Zweite", QVH_TestService::Field(add, "name"));

		myProxy->DeleteProfile("player@example.org", u"pw", 99);
		std::string remove = AwaitQuery(3);
		EXPECT_EQ(std::to_string(AP::OPERATION_DELETE), QVH_TestService::Field(remove, "operation"));
		EXPECT_EQ("99", QVH_TestService::Field(remove, "profile"));
		EXPECT_EQ("", QVH_TestService::Field(remove, "name"));

		myProxy->PrepareCreateAccount();
		EXPECT_EQ("6", QVH_TestService::Field(AwaitQuery(4), "number"));
		myProxy->RetrieveProfiles("player@example.org", u"pw");
		std::string profiles = AwaitQuery(5);
		EXPECT_EQ("16", QVH_TestService::Field(profiles, "number"));
		EXPECT_EQ("player@example.org", QVH_TestService::Field(profiles, "email"));
		// The login was answered: the refresh goes out with its token.
		EXPECT_TRUE(myProxy->RefreshCredentials());
		// The login's answer was taken in by the updates that waited for the queries in between,
		// which is why the refresh that was refused at the start now goes out.
		std::string refresh = AwaitQuery(6);
		EXPECT_EQ("12", QVH_TestService::Field(refresh, "number"));
		// The second word is 7001 although the login named profile 42: the words are those of the
		// service's answer, not of the query.
		EXPECT_EQ("1 7001 303 404 505", QVH_TestService::Field(refresh, "token_words"));
	}

	// Sends answers with a wrong version, cipher, key, content or status, and checks which are
	// still delivered, which fail the update and which are dropped without a callback.
	TEST_F(QVH_AccountProxyTest, AnswersTheClientCannotRead)
	{
		// A null myCallback means that the answer must reach no callback. myResult false means
		// that exactly one update fails, and a null myLogLine leaves the log unchecked.
		struct Case
		{
			const char* myName;
			std::string myScript;
			bool myResult;
			const char* myCallback;
			const char* myLogLine;
		};
		const Case cases[] = {
			{"version 133", R"("version": 133, "status": 103)", true, "login 103 7001",
				"Wrong protocol version. Client needs upgrading."},
			{"cipher 2", R"("cipher": 2, "status": 103)", false, "version 0 0  ", nullptr},
			{"unknown key id", R"("key_id": 4242, "status": 103)", false, nullptr, "Could not read response. "},
			{"flipped byte", R"("flip": 20, "status": 103)", true, nullptr, nullptr},
			{"status 121 inside", R"("status": 121)", true, nullptr, nullptr},
		};
		for (const Case& each : cases)
		{
			SCOPED_TRACE(each.myName);
			myLog.Clear();
			// Clearing the lines puts them out of step with AwaitCallback's running count, so this
			// test pumps with a condition of its own.
			myRecorder.myLines.clear();
			myResults.clear();
			// Both answers are queued before either query is sent, so the profile list is sure to
			// come behind the answer under test.
			Script(2, each.myScript);
			Script(16, R"("status": 103, "profiles": [])");
			// The profile list behind the login answer marks the end.
			myProxy->Login("player@example.org", u"s3cret", 7001);
			myProxy->RetrieveProfiles("player@example.org", u"s3cret");
			ASSERT_TRUE(QVH_TestService::PumpUntil([&] { myResults.push_back(myConnection->Update()); },
				[&] { return myRecorder.Last() == "profiles 103 0 0"; }))
				<< myLog.Joined();
			std::vector<std::string> expected;
			if (each.myCallback)
				expected.push_back(each.myCallback);
			expected.push_back("profiles 103 0 0");
			// Comparing the whole list also shows that nothing extra was called, and that the
			// connection goes on reading after an answer it could not use.
			EXPECT_EQ(expected, myRecorder.myLines);
			EXPECT_EQ(each.myResult ? 0 : 1, std::count(myResults.begin(), myResults.end(), false));
			if (each.myLogLine)
			{
				EXPECT_EQ(1, myLog.CountContaining(each.myLogLine)) << myLog.Joined();
			}
		}
	}

	// On the test clock: the refresh goes out once its interval has passed;
	// the service's interval is held to at least 60 s.
	TEST_F(QVH_AccountProxyTest, CredentialsAreRefreshedOnTheInterval)
	{
		LogIn(R"("interval": 3600)");
		ASSERT_EQ("login 103 7001", myRecorder.Last());
		u32 refreshTime = 0;
		ASSERT_TRUE(myProxy->GetRefreshTime(refreshTime));
		// The clock stands still during the login, so the time is exact: now plus 3,600,000 ms.
		EXPECT_EQ(myClock.myMilliseconds + 3600u * 1000u, refreshTime);
		// Both refreshes are told 1 second, below the lower bound, so the steps below must see 60
		// seconds instead.
		Script(12, R"("interval": 1)");
		Script(12, R"("interval": 1)");
		struct Step
		{
			u32 myAdvance;
			bool myRefreshFlag;
		};
		// One refresh an hour after the login, then one each 60 s: each
		// interval counts from the answer, taken before the clock moves on.
		u32 queries = 1;
		// A refresh goes out only once its time is past, not when it is just reached. After 3599 s
		// and 3600 s nothing is sent; at 3601 s the first refresh goes. Its answer sets the next
		// time to 3661 s, so 3660 s and 3661 s send nothing and 3662 s sends the second.
		for (Step step : {Step{3599, false}, Step{1, false}, Step{1, true}, Step{59, false}, Step{1, false},
				 Step{1, true}})
		{
			myClock.Advance(step.myAdvance);
			myConnection->Update();
			if (step.myRefreshFlag)
			{
				++queries;
				// The answer has to be read before the next step advances the clock, since the new
				// interval starts when it is taken in.
				ASSERT_TRUE(AwaitCallback());
				EXPECT_EQ("credentials 103", myRecorder.Last());
			}
			EXPECT_EQ(queries, Messages()) << "at " << myClock.myMilliseconds;
		}
		EXPECT_EQ("12", QVH_TestService::Field(AwaitQuery(2), "number"));
		// The first word is 2 where the login's token had 1: the second refresh carries the token
		// that the first refresh's answer brought.
		EXPECT_EQ("2 7001 303 404 505", QVH_TestService::Field(AwaitQuery(2), "token_words"));
	}

	// A refresh time past the millisecond clock's wrap still comes on time,
	// and an interval beyond a day is held to a day.
	TEST_F(QVH_AccountProxyTest, RefreshTimesAreComparedAcrossTheWrap)
	{
		// The clock wraps 30,001 ms from here. A refresh due in 60,000 ms falls at 29,999, a
		// smaller number than the present time, which a plain comparison would take for long past.
		myClock.myMilliseconds = 0xFFFFFFFFu - 30000u;
		LogIn(R"("interval": 60)");
		// This many seconds would not fit a 32-bit count of milliseconds, so the interval has to
		// be limited before it is turned into a time.
		Script(12, R"("interval": 4000000000)");
		myClock.Advance(59);
		myConnection->Update();
		EXPECT_EQ(1u, Messages());
		// 61 s after the login the clock reads 30,999, just past the due time of 29,999.
		myClock.Advance(2);
		myConnection->Update();
		ASSERT_TRUE(AwaitCallback());
		EXPECT_EQ("credentials 103", myRecorder.Last());
		u32 refreshTime = 0;
		ASSERT_TRUE(myProxy->GetRefreshTime(refreshTime));
		EXPECT_EQ(myClock.myMilliseconds + 86400u * 1000u, refreshTime);
	}

	// Status 129 on a login is an ordinary login answer, but on a refresh it ends the credentials:
	// the fatal callback comes, and no refresh follows, neither on request nor on the interval.
	TEST_F(QVH_AccountProxyTest, RefreshRefusedWith129IsFatal)
	{
		LogIn(R"("interval": 60)");
		Script(12, R"("status": 129)");
		myClock.Advance(61);
		ASSERT_TRUE(AwaitCallback());
		EXPECT_EQ("fatal", myRecorder.Last());
		EXPECT_FALSE(myProxy->HasValidCredentials());
		EXPECT_FALSE(myProxy->RefreshCredentials());
		myClock.Advance(3600);
		myConnection->Update();
		// The login and the one refused refresh; an hour later nothing has been added.
		EXPECT_EQ(2u, Messages());
	}

	// The lease: 220 bytes, the user's alone, and the token inside it as
	// the service's own Block TEA deciphers it.
	TEST_F(QVH_AccountProxyTest, LeaseHoldsTheTokenForTenMinutes)
	{
		LogIn();
		struct stat info;
		// lstat does not follow links, so a link in the lease's place would fail the check for a
		// regular file.
		ASSERT_EQ(0, lstat(LeasePath().c_str(), &info));
		EXPECT_TRUE(S_ISREG(info.st_mode));
		EXPECT_EQ(0600u, info.st_mode & 0777);
		EXPECT_EQ(220, info.st_size);
		std::string lease = myService.Must(
			R"({"op": "decipher_lease", "phrase": "testhost", "path": ")" + LeasePath() + "\"}");
		EXPECT_EQ("btor", QVH_TestService::Field(lease, "magic"));
		// The lease is stamped with the clock's seconds, against which its age is measured at the
		// next login.
		EXPECT_EQ(std::to_string(myClock.mySeconds), QVH_TestService::Field(lease, "time"));
		EXPECT_EQ("1 7001 303 404 505", QVH_TestService::Field(lease, "words"));
		EXPECT_EQ("24", QVH_TestService::Field(lease, "length"));
		EXPECT_EQ("1", QVH_TestService::Field(lease, "algorithm"));
		EXPECT_EQ("true", QVH_TestService::Field(lease, "zero"));

		// 599 s later the login presents the saved token...
		myClock.Advance(599);
		myProxy->Login("player@example.org", u"s3cret", 7001);
		std::string again = AwaitQuery(1);
		EXPECT_EQ("1", QVH_TestService::Field(again, "has_token"));
		EXPECT_EQ("1 7001 303 404 505", QVH_TestService::Field(again, "token_words"));
		// The answer must be taken in before the clock moves again: it writes the new lease whose
		// age the next step measures.
		ASSERT_TRUE(AwaitCallback());

		// ...the answer wrote a new lease; 600 s after it, none.
		myClock.Advance(600);
		myProxy->Login("player@example.org", u"s3cret", 7001);
		EXPECT_TRUE(myLog.Contains("credentials are too old"));
		// No update has run since the login was called, so the lease is judged and removed within
		// Login itself, before the query reaches the service.
		EXPECT_FALSE(std::filesystem::exists(LeasePath()));
		EXPECT_EQ("0", QVH_TestService::Field(AwaitQuery(2), "has_token"));
		EXPECT_EQ(0, myLog.CountContaining("s3cret"));
	}

	TEST_F(QVH_AccountProxyTest, LeasesThatAreNotUsed)
	{
		struct Case
		{
			const char* myName;
			std::function<void()> myChange;
			const char* myLogLine;
		};
		// Each change spoils a good lease that is one second old. Taking 10 s off the clock leaves
		// the lease 9 s in the future, which is logged like one that is too old. Cutting the file
		// leaves 200 of its 220 bytes.
		const Case cases[] = {
			{"from the future", [&] { myClock.mySeconds -= 10; }, "credentials are too old"},
			{"from another computer", [&] { QVH_AccountProxy::SetComputerName("otherhost"); },
				"Could not decipher credentials"},
			{"cut short", [&] { std::filesystem::resize_file(LeasePath(), 200); }, "deleting credentials"},
		};
		for (const Case& each : cases)
		{
			SCOPED_TRACE(each.myName);
			// Undoes the name set by the case before, so that the new lease is written under the
			// usual one.
			QVH_AccountProxy::SetComputerName("testhost");
			LogIn();
			myClock.Advance(1);
			// Messages are indexed from zero, so the number sent so far is the index of the next
			// login.
			u32 sent = Messages();
			each.myChange();
			// The login that prepares a later case may itself log that an old lease was dropped;
			// only lines of the login under test may count.
			myLog.Clear();
			myProxy->Login("player@example.org", u"s3cret", 7001);
			EXPECT_TRUE(myLog.Contains(each.myLogLine)) << myLog.Joined();
			EXPECT_FALSE(std::filesystem::exists(LeasePath()));
			EXPECT_EQ("0", QVH_TestService::Field(AwaitQuery(sent), "has_token"));
			ASSERT_TRUE(AwaitCallback());
			// Ages the lease written by the last answer well past its 600 s, so the next case
			// starts without a usable one.
			myClock.Advance(1000);
		}
	}

	// A link planted where the lease goes is replaced, never written
	// through, and never read through.
	TEST_F(QVH_AccountProxyTest, LeaseNeverGoesThroughALink)
	{
		std::string target = myRuntime.File("elsewhere");
		TestTempFolder::Write(target, "keep");
		// The link is in place before the first login, so both reading the lease and writing it
		// meet the link.
		std::filesystem::create_symlink(target, LeasePath());
		myProxy->Login("player@example.org", u"s3cret", 7001);
		EXPECT_EQ("0", QVH_TestService::Field(AwaitQuery(0), "has_token"));
		ASSERT_TRUE(AwaitCallback());
		EXPECT_EQ("keep", TestTempFolder::Read(target));
		struct stat info;
		// The link itself is gone and a regular file stands in its place, while the target above
		// kept its text.
		ASSERT_EQ(0, lstat(LeasePath().c_str(), &info));
		EXPECT_TRUE(S_ISREG(info.st_mode));

		std::filesystem::remove(LeasePath());
		std::filesystem::create_symlink(target, LeasePath());
		myClock.Advance(1);
		myProxy->Login("player@example.org", u"s3cret", 7001);
		// A login succeeded a second ago, yet no token is presented: Login looks for it in the
		// lease, and a link there is not followed.
		EXPECT_EQ("0", QVH_TestService::Field(AwaitQuery(1), "has_token"));
		EXPECT_EQ("keep", TestTempFolder::Read(target));
	}

	// The logout answer closes the connection inside the dispatch: the
	// update stops there, the first callback alone hears it, the lease goes.
	TEST_F(QVH_AccountProxyTest, LogoutClosesTheConnectionAndReachesTheFirstCallback)
	{
		Recorder second;
		second.myName = "second ";
		myProxy->AddCallbacks(&second);
		LogIn();
		ASSERT_TRUE(std::filesystem::exists(LeasePath()));
		// The service takes the logout but does not answer, so the test can send the answer itself
		// with a second packet right behind it.
		Script(14, R"("silent": true)");
		myProxy->Logout();
		EXPECT_EQ("14", QVH_TestService::Field(AwaitQuery(1), "number"));
		// The answer and another packet behind it, in one send.
		std::string answer = QVH_TestService::Field(
			myService.Must(R"({"op": "account_build", "type": 15, "key_id": )"
				+ std::to_string(QVH_OnlineSettings().myInstallationKeyId) + "}"),
			"hex");
		std::string behind = QVH_TestService::Field(myService.Must(R"({"op": "packet", "messages": [[23, "01000000"]]})"), "hex");
		// The packet behind the answer is what puts the stop to the test: without it, no data
		// would be left to dispatch after the close.
		myService.Must(R"({"op": "send", "client": 1, "hex": ")" + answer + behind + "\"}");
		ASSERT_TRUE(AwaitCallback());
		EXPECT_EQ((std::vector<std::string>{"login 103 7001", "logout 103"}), myRecorder.myLines);
		EXPECT_EQ((std::vector<std::string>{"second login 103 7001"}), second.myLines);
		// Closing on a logout is a regular end, so the update that did it still reports success,
		// as does the one made afterwards on the ended connection.
		EXPECT_TRUE(myResults.back());
		EXPECT_EQ(QVH_MasterConnection::ENDED, myConnection->GetState());
		EXPECT_FALSE(myProxy->HasValidCredentials());
		EXPECT_FALSE(std::filesystem::exists(LeasePath()));
		EXPECT_TRUE(myConnection->Update());
		myService.Must(R"({"op": "closed", "client": 1})");
	}

	TEST_F(QVH_AccountProxyTest, ProfileListKeepsFiveAndReadsTheRest)
	{
		std::string profiles;
		for (int i = 1; i <= 7; ++i)
			profiles += std::string(i > 1 ? ", " : "") + R"({"name": "P)" + std::to_string(i) + R"(", "id": )" + std::to_string(i) + "}";
		// The answer lists seven profiles, two more than are kept.
		Script(16, R"("profiles": [)" + profiles + R"(], "last_used": 3)");
		Script(16, R"("profiles": [], "count": 0, "last_used": 9)");
		myProxy->RetrieveProfiles("player@example.org", u"s3cret");
		myProxy->RetrieveProfiles("player@example.org", u"s3cret");
		// Both queries are under way at once, so this waits for two lines rather than for one
		// callback after the other.
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { myResults.push_back(myConnection->Update()); },
			[&] { return myRecorder.myLines.size() >= 2; }));
		// The first line shows seven reported and five kept. The second shows that the surplus
		// entries were read off, so the next answer is still understood, and that an empty list
		// replaces the kept profiles rather than adding to them.
		EXPECT_EQ((std::vector<std::string>{"profiles 103 7 5", "profiles 103 0 0"}), myRecorder.myLines);
		EXPECT_EQ(0, std::count(myResults.begin(), myResults.end(), false));
	}
}

namespace
{
	// A service that keeps its accounts answers each query by what it was
	// told before: a second creation of one e-mail address is refused, a
	// wrong password is refused, a login before the first profile asks for
	// one, a profile name is the service's once, and the login after gives
	// the profile the account holds.
	TEST_F(QVH_AccountProxyTest, KeptAccountsAnswerByWhatTheServiceWasTold)
	{
		// From here on the service answers from the accounts it holds instead of from scripts, and
		// gives the first profile the id 7101.
		myService.Must(R"({"op": "accounts_keep", "first_profile": 7101})");
		struct Step
		{
			std::function<void(QVH_AccountProxy&)> myQuery;
			std::string myCallback;
		};
		const Step steps[] = {
			{[](QVH_AccountProxy& aProxy) { aProxy.CreateAccount("mara@example.org", u"quietHarbor42", "GB", true, false); },
				"create 116"},
			{[](QVH_AccountProxy& aProxy) { aProxy.CreateAccount("MARA@example.org", u"other", "GB", true, false); },
				"create 118"},
			{[](QVH_AccountProxy& aProxy) { aProxy.Login("mara@example.org", u"wrong", 0); }, "login 106 0"},
			{[](QVH_AccountProxy& aProxy) { aProxy.Login("mara@example.org", u"quietHarbor42", 0); }, "login 133 0"},
			{[](QVH_AccountProxy& aProxy) { aProxy.AddProfile("mara@example.org", u"quietHarbor42", u"Mara Quill"); },
				"profiles 103 1 1"},
			{[](QVH_AccountProxy& aProxy) { aProxy.AddProfile("mara@example.org", u"quietHarbor42", u"mara quill"); },
				"profiles 134 0 0"},
			{[](QVH_AccountProxy& aProxy) { aProxy.AddProfile("mara@example.org", u"wrong", u"Second"); },
				"profiles 106 0 0"},
			{[](QVH_AccountProxy& aProxy) { aProxy.RetrieveProfiles("mara@example.org", u"quietHarbor42"); },
				"profiles 103 1 1"},
			{[](QVH_AccountProxy& aProxy) { aProxy.Login("mara@example.org", u"quietHarbor42", 0); }, "login 103 7101"},
		};
		for (const Step& step : steps)
		{
			step.myQuery(*myProxy);
			ASSERT_TRUE(AwaitCallback()) << step.myCallback << "\n" << myService.Request(R"({"op": "journal"})");
			EXPECT_EQ(step.myCallback, myRecorder.Last());
		}
		const std::string state = myService.Must(R"({"op": "accounts_state"})");
		// Searches the raw JSON text, so it depends on the name standing directly before the id,
		// with this spacing.
		EXPECT_NE(std::string::npos, state.find("\"name\": \"Mara Quill\", \"id\": 7101")) << state;
		// The kept state may name the account and its profile but must not hold the password in
		// plain text.
		EXPECT_EQ(std::string::npos, state.find("quietHarbor42")) << state;
		// The password never reaches the journal.
		EXPECT_EQ(std::string::npos, myService.Request(R"({"op": "journal"})").find("quietHarbor42"));
	}
}
