// The player view's workers: one function called over and over.
#include "TVNP_FowThread.h"

#include "QC_Debug.h"

#include <cerrno>
#include <cstdio>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TVNP_FowThread::TVNP_FowThread(Function aFunction, void* anArgument, const char* aName)
	: myFunction(aFunction)
	, myArgument(anArgument)
	, myName{}
{
	std::snprintf(myName, sizeof(myName), "%s", aName ? aName : "");
	SetSystemThreadName(myName);
}

void TVNP_FowThread::Run()
{
	// Below normal: one step of niceness for this thread alone (a failure
	// leaves it at normal).
	const id_t self = id_t(syscall(SYS_gettid));
	errno = 0;
	const int nice = getpriority(PRIO_PROCESS, self);
	if (errno == 0)
		(void)setpriority(PRIO_PROCESS, self, nice + 1);
	while (!IsStopRequested())
		if (myFunction)
			myFunction(*this, myArgument);
		else
			QT_Sleep(1);
}

TVNP_FowThread* TVNP_FowThread::CreateAndStart(Function aFunction, void* anArgument, const char* aName)
{
	TVNP_FowThread* thread = new TVNP_FowThread(aFunction, anArgument, aName);
	if (thread->Start())
		return thread;
	QC_ERROR("TVNP_FowThread: could not start the thread '%s'", thread->GetName());
	delete thread;
	return nullptr;
}
