/*
 * Starts and ends the mission's client script host, and the Python interpreter too where this
 * object had to start it. Both start paths count a missing script as success, and Start drops a
 * host left from an earlier start before it makes the next.
 */
#define PY_SSIZE_T_CLEAN
#include "TVNP_ClientScript.h"

#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"
#include "TVNP_Python.h"

TVNP_ClientScript::~TVNP_ClientScript()
{
	// The host goes first, since it releases its module only while the interpreter still runs. The
	// flag leaves an interpreter that was started elsewhere running.
	Stop();
	if (myInterpreterStartedFlag)
		TVNO_PythonC::Shutdown();
}

bool TVNP_ClientScript::StartWithInterpreter(PLCO_MissionInfo& aMission)
{
	const char* script = aMission.GetPythonClientScript();
	if (!script || !script[0] || !QF_File::GetFileInfo(script))
		return true;
	if (!TVNO_PythonC::IsInitialized())
	{
		if (!TVNG_PythonC::RegisterModules() || !TVNP_Python::RegisterModules() || !TVNO_PythonC::InitInterpreter(nullptr, nullptr, "./"))
		{
			QC_ERROR("Could not init Python");
			return false;
		}
		myInterpreterStartedFlag = true;
	}
	return Start(aMission);
}

bool TVNP_ClientScript::Start(PLCO_MissionInfo& aMission)
{
	Stop();
	const char* script = aMission.GetPythonClientScript();
	if (!script || !script[0] || !QF_File::GetFileInfo(script))
		return true;
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("Could not init Python");
		return false;
	}
	myHost = TVNP_Python::Create(script);
	if (!myHost)
	{
		QC_ERROR("Could not init Python");
		return false;
	}
	return true;
}

void TVNP_ClientScript::OnLoadingDone()
{
	if (myHost)
		TVNP_Python::InstallGuiHooks();
}

void TVNP_ClientScript::Stop()
{
	delete myHost;
	myHost = nullptr;
}
