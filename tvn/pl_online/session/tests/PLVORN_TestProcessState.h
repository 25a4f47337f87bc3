// What the session's tests against the test service change of the process,
// and give back after the test: XDG_RUNTIME_DIR (the session's own files go
// to the test's folder), the message compression and type checking as the
// service's clients use them, the clock the online code reads, the computer
// name the account proxy reports and the online settings' host and port.
#pragma once

#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"

#include <cstdlib>
#include <string>

class PLVORN_TestProcessState
{
public:
	void Enter(const std::string& aRuntimeFolder, QVH_TestClock& aClock, u16 aServicePort)
	{
		const char* runtime = std::getenv("XDG_RUNTIME_DIR");
		mySavedRuntime = runtime ? runtime : "";
		setenv("XDG_RUNTIME_DIR", aRuntimeFolder.c_str(), 1);
		mySavedCompression = QN_Message::GetCompression();
		mySavedTypeChecking = QN_Message::GetTypeChecking();
		QN_Message::SetTypeChecking(false);
		QN_Message::SetCompression(true);
		QVH_Clock::Set(&aClock);
		QVH_AccountProxy::SetComputerName("testhost");
		mySavedSettings = QVH_OnlineSettings::Get();
		QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
		QVH_OnlineSettings::Get().myPort = aServicePort;
	}
	// Both account hosts and the port the test service's again, after a
	// session made over the demo's data has set its own.
	void PointAtService(u16 aServicePort)
	{
		QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
		QVH_OnlineSettings::Get().myBackupHost.Assign("127.0.0.1");
		QVH_OnlineSettings::Get().myPort = aServicePort;
	}
	void Leave()
	{
		QVH_OnlineSettings::Get() = mySavedSettings;
		QVH_AccountProxy::SetComputerName(nullptr);
		QVH_Clock::Set(nullptr);
		QN_Message::SetTypeChecking(mySavedTypeChecking);
		QN_Message::SetCompression(mySavedCompression);
		if (mySavedRuntime.empty())
			unsetenv("XDG_RUNTIME_DIR");
		else
			setenv("XDG_RUNTIME_DIR", mySavedRuntime.c_str(), 1);
	}

private:
	std::string mySavedRuntime;
	bool mySavedCompression = false;
	bool mySavedTypeChecking = false;
	QVH_OnlineSettings mySavedSettings;
};
