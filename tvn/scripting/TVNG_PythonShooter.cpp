/*
 * Lets a script object decide how a shooter aims and fires. Create builds the native shooter,
 * makes the script instance from the weapon block, binds its methods and only then links the two.
 * Later Reload, Aim and FireProjectile go through PrivCall, which turns the script's answers into
 * small integer codes. The shooter owns its script references and releases them only while the
 * interpreter runs.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNG_PythonShooter.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

void TVNG_PythonShooter::Register()
{
	PLG_Shooter::RegisterKind("PythonShooter", &TVNG_PythonShooter::Create);
}

TVNG_PythonShooter::TVNG_PythonShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex)
	: PLG_Shooter(aUnit, anInstanceId, someValues.myProjectiles, someValues.myWeather, aShooterIndex, true)
	, myInstance(nullptr)
	, myReloadMethod(nullptr)
	, myAimMethod(nullptr)
	, myFireProjectileMethod(nullptr)
{
}

TVNG_PythonShooter::~TVNG_PythonShooter()
{
	// Once the interpreter is gone the references point to objects it no longer manages, so they
	// are dropped without being released.
	if (!TVNO_PythonC::IsInitialized())
		return;
	Py_CLEAR(myReloadMethod);
	Py_CLEAR(myAimMethod);
	Py_CLEAR(myFireProjectileMethod);
	(void)TVNG_PythonC::BindShooter(myInstance, nullptr);
	Py_CLEAR(myInstance);
}

PLG_Shooter* TVNG_PythonShooter::Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
	const Ice* aShooterData, s32 aShooterIndex)
{
	if (!TVNO_PythonC::IsInitialized())
	{
		QC_ERROR("TVNG_PythonShooter::Create(): Failed to create python shooter. The interpreter does not run.");
		return nullptr;
	}
	// The weapon data first; the script instance does not exist yet, so only
	// the common part reads it.
	TVNG_PythonShooter* shooter =
		static_cast<TVNG_PythonShooter*>(Complete(new TVNG_PythonShooter(aUnit, anInstanceId, someValues, aShooterIndex), aShooterData));
	if (!shooter)
		return nullptr;
	const char* moduleName = Ice::GetMemberValue(aShooterData, "myPythonModule", Ice::FAIL_SILENT);
	const char* className = Ice::GetMemberValue(aShooterData, "myPythonClass", Ice::FAIL_SILENT);
	moduleName = moduleName ? moduleName : "";
	className = className ? className : "";
	PyObject* scriptClass = TVNO_PythonC::GetModuleAttribute(moduleName, className);
	PyObject* data = scriptClass ? TVNO_QPycbase::NewIce(aShooterData) : nullptr;
	shooter->myInstance = data ? PyObject_CallFunctionObjArgs(scriptClass, data, nullptr) : nullptr;
	// These two references served only the constructor call. Either may be null when an earlier
	// step failed, hence the X form.
	Py_XDECREF(data);
	Py_XDECREF(scriptClass);
	if (!shooter->myInstance || !shooter->PrivBind(className, moduleName))
	{
		TVNO_PythonC::CheckPyError();
		delete shooter;
		return nullptr;
	}
	(void)TVNG_PythonC::BindShooter(shooter->myInstance, shooter);
	return shooter;
}

bool TVNG_PythonShooter::PrivBind(const char* aClassName, const char* aModuleName)
{
	myReloadMethod = TVNO_PythonC::GetCallable("Reload", myInstance);
	myAimMethod = TVNO_PythonC::GetCallable("Aim", myInstance);
	myFireProjectileMethod = TVNO_PythonC::GetCallable("FireProjectile", myInstance);
	// Stops at the first gap: with both methods absent the message names Aim. A class without
	// Reload passes.
	for (const char* missing : {myAimMethod ? nullptr : "Aim", myFireProjectileMethod ? nullptr : "FireProjectile"})
	{
		if (!missing)
			continue;
		QC_ERROR("Failed to create python shooter. The given class %.255s in module %.255s is missing the mandatory >>%s<< method",
			aClassName, aModuleName, missing);
		return false;
	}
	return true;
}

s32 TVNG_PythonShooter::PrivCall(PyObject* aMethod, PyObject* anArguments)
{
	if (!aMethod || !anArguments || !TVNO_PythonC::IsInitialized())
	{
		Py_XDECREF(anArguments);
		TVNO_PythonC::CheckPyError();
		return -2;
	}
	PyObject* result = PyObject_CallObject(aMethod, anArguments);
	Py_DECREF(anArguments);
	if (!result)
	{
		TVNO_PythonC::CheckPyError();
		return -2;
	}
	// Compares by identity, so only the real bool objects count. A script that returns 1 or None
	// gives 0, which Aim and FireProjectile read as no and Reload reads as accepted.
	const s32 answer = result == Py_True ? 1 : (result == Py_False ? -1 : 0);
	Py_DECREF(result);
	return answer;
}

bool TVNG_PythonShooter::Reload(const Ice* aShooterData)
{
	if (!PLG_Shooter::Reload(aShooterData))
		return false;
	// Null for a class without Reload, and also until PrivBind has run, so a Reload made during
	// Complete ends here with the common part's success.
	if (!myReloadMethod)
		return true;
	PyObject* data = TVNO_QPycbase::NewIce(aShooterData);
	// PyTuple_Pack takes its own reference to data and PrivCall releases the tuple, so data is
	// still released here. A null data becomes a failed call, -2.
	const s32 answer = PrivCall(myReloadMethod, data ? PyTuple_Pack(1, data) : nullptr);
	Py_XDECREF(data);
	return answer != -1 && answer != -2;
}

bool TVNG_PythonShooter::Aim()
{
	return PrivCall(myAimMethod, PyTuple_New(0)) == 1;
}

bool TVNG_PythonShooter::FireProjectile()
{
	return PrivCall(myFireProjectileMethod, PyTuple_New(0)) == 1;
}
