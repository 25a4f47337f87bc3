// The shooter kind written in the embedded script language (weapon block
// "PythonShooter"): an instance of the script class "myPythonClass" of the
// script module "myPythonModule", made with the weapon block (as an Ice
// object), aims and fires for the shooter. Its "Aim"() and
// "FireProjectile"() must exist and answer True when the aim is reached or
// the shot made; its "Reload"(block), when present, runs after the weapon
// data was read and refuses the data by answering False.
//
// An instance of a class derived from tvn.game.ShooterBase is linked to
// the shooter (unlinked before the shooter goes), so the script reaches the
// shooter through it.
//
// A class that cannot be made or lacks one of the two mandatory methods
// makes no shooter (reported); a failing call is reported and answers
// false. Persists as "PLG_Shooter" like every kind; a loaded weapon set
// makes the script instance again. Main thread only.
#pragma once

#include "PLG_Shooter.h"

struct _object;
typedef struct _object PyObject;

class TVNG_PythonShooter : public PLG_Shooter
{
public:
	// The maker of the kind (PLG_Shooter::KindFactory).
	[[nodiscard]] static PLG_Shooter* Create(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues,
		const Ice* aShooterData, s32 aShooterIndex);
	// Makes "PythonShooter" weapon blocks give script-driven shooters.
	static void Register();

	~TVNG_PythonShooter() override;

	bool AcceptsFireControl() const override { return true; }
	bool IsFireAllowed() const override { return myFireAllowedFlag; }
	// The weapon data, then the script's "Reload" with the block.
	[[nodiscard]] bool Reload(const Ice* aShooterData) override;
	using PLG_Shooter::Reload;
	bool FireProjectile() override;
	bool Aim() override;

	PyObject* GetScriptInstance() const { return myInstance; }

private:
	TVNG_PythonShooter(PLG_Unit& aUnit, u32 anInstanceId, const PLG_ShooterCreationValues& someValues, s32 aShooterIndex);
	// Binds the instance's methods; false (reported) when a mandatory one
	// is missing.
	bool PrivBind(const char* aClassName, const char* aModuleName);
	// Calls aMethod with anArguments (a new tuple, taken): 1 for True, 0
	// for any other answer, -1 for False, -2 for a failed call (reported).
	static s32 PrivCall(PyObject* aMethod, PyObject* anArguments);

	PyObject* myInstance;
	PyObject* myReloadMethod;
	PyObject* myAimMethod;
	PyObject* myFireProjectileMethod;
};
