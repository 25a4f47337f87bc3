// The question a computer player puts to its support-weapon decision tree:
// what it wants struck. The military brain fills it (tactical aid) and it
// travels unchanged through the tree to the managers, which read only the
// fields of its mode. Plain value; any thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

struct PL_CAI_SupportRequest
{
	enum Mode : s32
	{
		// An enemy group near the position (moving).
		MODE_GROUP = 0,
		// A fixed position (a victory location's perimeter point).
		MODE_POSITION = 1,
		// A map object given by id.
		MODE_OBJECT = 2,
	};

	// Multiplies the weapon's delay in a position strike's divisor; a
	// group's mean speed in a group strike.
	f32 myWeight = 0.0f;
	// World units; y the target height.
	QC_Vector3f myPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
	s32 myMode = MODE_GROUP;
	// The AI's role type (1 infantry); -1 when the request does not say.
	s32 myRoleType = -1;
	// MODE_OBJECT: the object's id.
	s32 myObjectId = -1;
	// MODE_GROUP: the group's radius; -1 otherwise.
	f32 myGroupRadius = -1.0f;
};
