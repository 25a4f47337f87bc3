/*
 * Keeps integers and flags in one table with one integer slot for the current value. Getters and
 * setters go through locFind, which checks name and type and gives a pointer to the live row, or
 * null after logging. Setters write through that pointer, and a change lasts until the next set or
 * Reset.
 */
#include "PLCO_ConsoleDefaults.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	enum VariableType : u8
	{
		TYPE_INT,
		TYPE_FLAG,
	};

	struct Variable
	{
		const char* myName;
		VariableType myType;
		s32 myDefault;
		// Table rows start with this equal to myDefault, so reads before any Reset already give
		// the default.
		s32 myValue;
	};

	// name, type, default (a flag is 0 or 1), current value.
	Variable locVariables[] = {
		{"Ground.ObjectWreckGetYModelExpands", TYPE_INT, 0, 0},
		{"Ground.ObjectWreckGetYModelBlurs", TYPE_INT, 0, 0},
		{"Ground.ObjectWreckTextureExpands", TYPE_INT, 1, 1},
		{"Ground.ObjectWreckTextureBlurs", TYPE_INT, 2, 2},
		{"Ground.ObjectWreckDebugWriteMapsToDisk", TYPE_FLAG, 0, 0},
	};

	Variable* locFind(const char* aName, VariableType aType)
	{
		for (Variable& variable : locVariables)
		{
			if (aName && std::strcmp(variable.myName, aName) == 0)
			{
				if (variable.myType == aType)
					return &variable;
				// A name match of the wrong type ends the search, so a name can stand in the table
				// just once.
				QC_ERROR("PLCO_ConsoleDefaults: variable '%s' is of another type", aName);
				return nullptr;
			}
		}
		QC_ERROR("PLCO_ConsoleDefaults: no variable '%s'", aName ? aName : "");
		return nullptr;
	}
}

s32 PLCO_ConsoleDefaults::GetInt(const char* aName)
{
	const Variable* variable = locFind(aName, TYPE_INT);
	return variable ? variable->myValue : 0;
}

bool PLCO_ConsoleDefaults::GetFlag(const char* aName)
{
	const Variable* variable = locFind(aName, TYPE_FLAG);
	return variable && variable->myValue != 0;
}

bool PLCO_ConsoleDefaults::SetInt(const char* aName, s32 aValue)
{
	Variable* variable = locFind(aName, TYPE_INT);
	if (!variable)
		return false;
	variable->myValue = aValue;
	return true;
}

bool PLCO_ConsoleDefaults::SetFlag(const char* aName, bool aValue)
{
	Variable* variable = locFind(aName, TYPE_FLAG);
	if (!variable)
		return false;
	variable->myValue = aValue ? 1 : 0;
	return true;
}

void PLCO_ConsoleDefaults::Reset()
{
	for (Variable& variable : locVariables)
		variable.myValue = variable.myDefault;
}
