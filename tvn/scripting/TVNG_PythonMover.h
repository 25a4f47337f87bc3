// The unit mover whose motion is written in the embedded script language
// (mover block "PythonMover"; the block's "myPathType" names the path
// layer). It keeps the common state of PLG_AbstractUnitMover and hands the
// four decisions of a move to an instance of the script class
// "myPythonServerClass" of the script module "myPythonServerModule", made
// with the mover block (as an Ice object) and the start position (a
// Vector3): "NewMoveOrder"(destination, waypoint, speed, reverse), "Stop"()
// answering a Vector3, "UpdatePositionState"(dt) and
// "UpdateHeadingState"(dt).
//
// An instance of a class derived from tvn.game.MoverBase is linked to the
// mover (unlinked before the mover goes), so the script reads and writes
// the mover's state through it.
//
// A method missing at creation is reported then and never called: the
// mover keeps its state for a missing order or step method, and a missing
// or failing "Stop" answers the current position. Script errors are
// reported and the game goes on.
//
// Persistent type "TVNG_PythonMover": the 13 common members only; the
// script instance is made again for a loaded unit. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_AbstractUnitMover.h"

struct _object;
typedef struct _object PyObject;

class TVNG_PythonMover : public PLG_AbstractUnitMover, public PLCO_Persistent<TVNG_PythonMover>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_PythonMover";

	// Reads "mySpeed", "myPythonServerModule" and "myPythonServerClass" of
	// the block. Null (reported) when the class is missing or its
	// construction fails.
	[[nodiscard]] static PLG_AbstractUnitMover* Create(const Ice* aBlock, const Args& anArgs);
	[[nodiscard]] static TVNG_PythonMover* Create(const Ice* aBlock, const Args& anArgs, const char* aModuleName, const char* aClassName);
	// Makes "PythonMover" blocks give script-driven movers.
	static void Register();

	~TVNG_PythonMover() override;

	void NewMoveOrder(const QC_Vector3f& aDestination, const QC_Vector3f& aWaypoint, f32 aDesiredSpeed, bool aMoveBackwardsFlag) override;
	QC_Vector3f Stop() override;
	void UpdatePositionState(f32 aDt) override;
	void UpdateHeadingState(f32 aDt) override;

	PyObject* GetScriptInstance() const { return myInstance; }

	// The script type's access to the stored state.
	void SetMoveBackwardsFlag(bool aFlag) { myMoveBackwardsFlag = aFlag; }
	QC_Vector3f& StoredPosition() { return myPosition; }
	QC_Vector3f& StoredVelocity() { return myVelocity; }
	QC_Vector3f& StoredDestination() { return myDestination; }

private:
	enum Method
	{
		METHOD_NEW_MOVE_ORDER,
		METHOD_STOP,
		METHOD_UPDATE_POSITION_STATE,
		METHOD_UPDATE_HEADING_STATE,
		NUM_METHODS
	};

	explicit TVNG_PythonMover(const Args& anArgs);
	// Calls aMethod with the built arguments (a new tuple, taken); the
	// result, or null (reported) when the call failed or the method is
	// missing.
	PyObject* PrivCall(Method aMethod, PyObject* anArguments);
	void PrivCallAndDrop(Method aMethod, PyObject* anArguments);

	PyObject* myInstance;
	PyObject* myMethods[NUM_METHODS];
};
