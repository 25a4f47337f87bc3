/*
 * Runs the slow calls of an ad-hoc networking library on a thread of their own. The main thread
 * posts one command at a time into an atomic word; the thread polls that word, calls the library
 * and reports through the atomic state. Install builds the single support object and Unload takes
 * it down.
 */
#include "QN_AdHoc.h"

#include "QC_Debug.h"

namespace
{
	QN_AdHoc* ourSupport = nullptr;
}

QN_AdHocThread::QN_AdHocThread(QN_AdHoc* aSupport) : mySupport(aSupport), myCommand(COMMAND_NONE)
{
}

void QN_AdHocThread::Run()
{
	while (!IsStopRequested())
	{
		QT_Sleep(1);
		RunCommand();
	}
}

void QN_AdHocThread::RunCommand()
{
	QN_IAdHocLibrary* library = mySupport ? mySupport->GetInterface() : nullptr;
	if (!library)
		return;
	const s32 command = myCommand.load();
	bool okFlag = true;
	switch (command)
	{
	case COMMAND_ENABLE:
		okFlag = library->StartNetwork();
		if (okFlag)
			mySupport->SetState(QN_AdHoc::STATE_ENABLED);
		break;
	case COMMAND_DISABLE:
		okFlag = library->StopNetwork();
		if (okFlag)
			mySupport->SetState(QN_AdHoc::STATE_DISABLED);
		break;
	case COMMAND_QUERY:
		okFlag = library->RunQuery();
		break;
	default:
		break;
	}
	// The state is written before the command word is cleared, because Stop and Query read the
	// state as soon as the word is back to none.
	if (!okFlag)
		mySupport->SetState(QN_AdHoc::STATE_FAILED);
	myCommand.exchange(COMMAND_NONE);
}

void QN_AdHoc::Load()
{
	// Neither the WLAN API nor the ad-hoc library exists on this platform:
	// the game runs without ad-hoc support.
}

bool QN_AdHoc::Install(QN_IAdHocLibrary* aInterface)
{
	if (!aInterface)
		return false;
	if (ourSupport)
	{
		delete aInterface;
		return false;
	}
	QN_AdHoc* support = new QN_AdHoc(aInterface);
	// Initialize returns before the thread exists, so the thread cannot call into a library that
	// is not set up.
	aInterface->Initialize();
	support->myThread = new QN_AdHocThread(support);
	support->myThread->SetSystemThreadName("AdHoc");
	if (!support->myThread->Start())
	{
		QC_ERROR("The ad-hoc command thread did not start; no ad-hoc support");
		aInterface->Shutdown();
		delete support;
		return false;
	}
	ourSupport = support;
	return true;
}

void QN_AdHoc::Unload()
{
	QN_AdHoc* support = ourSupport;
	if (!support)
		return;
	support->Stop();
	if (support->myInterface)
		support->myInterface->Shutdown();
	ourSupport = nullptr;
	delete support;
}

QN_AdHoc* QN_AdHoc::Get()
{
	return ourSupport;
}

QN_AdHoc::QN_AdHoc(QN_IAdHocLibrary* aInterface) : myThread(nullptr), myInterface(aInterface), myState(STATE_DISABLED)
{
}

QN_AdHoc::~QN_AdHoc()
{
	if (myThread)
	{
		// A thread whose Start failed is not running and is deleted directly. Either way the
		// thread goes before the interface, which RunCommand calls through.
		if (myThread->IsRunning())
			myThread->StopAndDelete();
		else
			delete myThread;
	}
	delete myInterface;
}

bool QN_AdHoc::Start()
{
	if (!myInterface || !myThread)
		return false;
	// A failed exchange overwrites its first argument with the state found, hence the local copy.
	// A second Start during state 1 fails here and posts nothing.
	s32 disabled = STATE_DISABLED;
	if (!myState.compare_exchange_strong(disabled, STATE_CONNECTING))
		return false;
	myThread->Post(QN_AdHocThread::COMMAND_ENABLE);
	return true;
}

bool QN_AdHoc::PrivPostAndWait(s32 aCommand)
{
	// The word holds a single command, so a pending one must not be overwritten.
	if (!myInterface || !myThread || myState.load() != STATE_ENABLED || myThread->GetCommand() != QN_AdHocThread::COMMAND_NONE)
		return false;
	myThread->Post(aCommand);
	while (myThread->GetCommand() != QN_AdHocThread::COMMAND_NONE)
		QT_Sleep(0);
	return true;
}

bool QN_AdHoc::Stop()
{
	return PrivPostAndWait(QN_AdHocThread::COMMAND_DISABLE) && myState.load() != STATE_FAILED;
}

s32 QN_AdHoc::Query()
{
	if (!PrivPostAndWait(QN_AdHocThread::COMMAND_QUERY) || myState.load() == STATE_FAILED)
		return 0;
	return myInterface->GetQueryResult();
}

bool QN_AdHoc::IsConnected()
{
	return myInterface && myInterface->IsConnected();
}

bool QN_AdHoc::IsAvailable()
{
	return myInterface && (myInterface->IsAvailable() || myState.load() == STATE_ENABLED);
}
