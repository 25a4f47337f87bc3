// QN_AdHoc: the process-wide ad-hoc wireless support, which drives the
// run-time-loaded ad-hoc networking library through its interface object
// (QN_IAdHocLibrary) on the ad-hoc command thread (QN_AdHocThread), because
// switching an ad-hoc network on or off can take long.
//
// This platform has no WLAN API and no ad-hoc library: Load finds nothing
// and the game runs without ad-hoc support (Get answers null). Install takes
// an interface object found by other means (a test's), as Load does with the
// library's.
//
// State: 0 disabled, 1 connecting (set by Start when it posts the start
// command), 2 enabled, 3 failed (set by the thread when a command ends).
//
// Threads: Load, Unload, Install and the operations belong to the main
// thread; only the command word and the state cross to the ad-hoc thread,
// both atomic. Stop and Query wait, yielding, until the thread has taken
// their command.
#pragma once

#include "QT_Thread.h"
#include "QC_Types.h"

#include <atomic>

class QN_AdHoc;

// The interface object of the ad-hoc library; the order of its operations is
// the library's interface. Start, stop and the query run on the ad-hoc
// thread.
class QN_IAdHocLibrary
{
public:
	virtual ~QN_IAdHocLibrary() {}
	virtual void Initialize() = 0;
	virtual void Shutdown() = 0;
	virtual bool StartNetwork() = 0;
	virtual bool StopNetwork() = 0;
	virtual bool IsConnected() = 0;
	virtual bool IsAvailable() = 0;
	virtual bool RunQuery() = 0;
	virtual s32 GetQueryResult() = 0;
};

class QN_AdHocThread : public QT_Thread
{
public:
	enum Command : s32
	{
		COMMAND_NONE = 0,
		COMMAND_ENABLE = 1,
		COMMAND_DISABLE = 2,
		COMMAND_QUERY = 3,
	};

	// Serves aSupport (not owned; it outlives the thread).
	explicit QN_AdHocThread(QN_AdHoc* aSupport);

	// One pass a millisecond until asked to stop.
	void Run() override;
	// One pass: carries out the posted command, if any, and clears it.
	// Nothing while the support object has no interface.
	void RunCommand();

	void Post(s32 aCommand) { myCommand.exchange(aCommand); }
	s32 GetCommand() const { return myCommand.load(); }

private:
	QN_AdHoc* mySupport;
	std::atomic<s32> myCommand;
};

class QN_AdHoc
{
public:
	enum State : s32
	{
		STATE_DISABLED = 0,
		STATE_CONNECTING = 1,
		STATE_ENABLED = 2,
		STATE_FAILED = 3,
	};

	// Looks for the ad-hoc library; there is none on this platform.
	static void Load();
	// Takes aInterface (owned from here; null is refused), initialises it
	// and starts the ad-hoc thread. False, with the interface deleted, when
	// support exists already or the thread does not start.
	[[nodiscard]] static bool Install(QN_IAdHocLibrary* aInterface);
	// Stops the network, shuts the interface down, stops the thread and
	// deletes everything; nothing without support.
	static void Unload();
	// The support object or null.
	static QN_AdHoc* Get();

	// A support object without thread; Install makes the process-wide one.
	explicit QN_AdHoc(QN_IAdHocLibrary* aInterface);
	~QN_AdHoc();
	QN_AdHoc(const QN_AdHoc&) = delete;
	QN_AdHoc& operator=(const QN_AdHoc&) = delete;

	// Posts the start command in state 0 (the state becomes 1) and returns
	// true without waiting; false in any other state, posting nothing, so
	// that the state the thread sets when it finishes stands.
	bool Start();
	// In state 2 with no command pending: posts the stop command, waits
	// until the thread has taken it and answers true unless the state is
	// then 3. False at once otherwise.
	bool Stop();
	// As Stop with the query command: 0 when the state is then 3, else the
	// library's result. 0 at once when not enabled or busy.
	s32 Query();
	bool IsConnected();
	// The library's answer, or state 2.
	bool IsAvailable();

	s32 GetState() const { return myState.load(); }
	void SetState(s32 aState) { myState.exchange(aState); }
	QN_IAdHocLibrary* GetInterface() const { return myInterface; }

private:
	bool PrivPostAndWait(s32 aCommand);

	QN_AdHocThread* myThread;
	QN_IAdHocLibrary* myInterface;
	std::atomic<s32> myState;
};
