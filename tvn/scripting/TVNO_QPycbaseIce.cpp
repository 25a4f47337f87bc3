// The script types Ice (read-only access to a node of loaded game data) and
// SupportWeapon (a support weapon the game hands to a script event), and the
// exception class tvn.common.UnknownIceMemberException.
//
// An Ice made from a file name owns the loaded data; every Ice made for one
// of its members holds a reference to the owning object, so the data lives
// as long as any object that reads it. An Ice for data the game holds only
// refers to it. An Ice that holds no node (a file that did not load, or one
// made without arguments) raises UnknownIceMemberException for every
// lookup and answers its value queries as an empty node (0, "", False).
#include "TVNO_QPycbaseObjects.h"

#include "Ice.h"
#include "PLCO_SupportThing.h"
#include "QC_Hash.h"

#include <cstdarg>
#include <cstdio>

using namespace TVNO_QPycbaseObjects;

namespace
{
	// Nodes are plain pointers and only Python objects are reference-counted. An object filled by
	// Ice(fileName) sets myOwnedRoot, one made by locIceMember can set myOwner, and one made by
	// NewIce sets neither.
	struct locIce
	{
		PyObject_HEAD
		const Ice* myNode;
		// Set on the object that loaded the data, which deletes it.
		Ice* myOwnedRoot;
		// The object whose data this one reads (a strong reference), or null.
		PyObject* myOwner;
	};

	// Holds the game's pointer without any claim on it, so the weapon has to outlive each script
	// object that still calls GetGuiName on it.
	struct locSupportWeapon
	{
		PyObject_HEAD
		const PLCO_SupportThing* myWeapon;
	};

	// These three hold one strong reference each, from ExecDataTypes until locReleaseFunction. A
	// null ourIceType is also the sign that the types have yet to be made for the current
	// interpreter.
	PyTypeObject* ourIceType = nullptr;
	PyTypeObject* ourSupportWeaponType = nullptr;
	PyObject* ourUnknownMemberException = nullptr;

	// An unchecked cast: the interpreter passes the right type to slots and methods, but any other
	// caller has to test the object first, as GetIce does.
	locIce* locIceCast(PyObject* anObject) { return reinterpret_cast<locIce*>(anObject); }
	const Ice* locNode(PyObject* aSelf) { return locIceCast(aSelf)->myNode; }

	// The format attribute can only stand on a declaration here, hence the separate prototype. It
	// makes the compiler check the arguments against the format string.
	PyObject* locRaise(const char* aFormat, ...) __attribute__((format(printf, 1, 2)));
	PyObject* locRaise(const char* aFormat, ...)
	{
		// Longer messages are cut to 511 characters and a terminator. Callers also limit names to
		// 255 bytes with %.255s, so the rest of the message still fits.
		char text[512];
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(text, sizeof(text), aFormat, arguments);
		va_end(arguments);
		// Falls back to the general Exception while the module's own class does not exist. The
		// null returned below lets callers raise and leave in a single statement.
		PyErr_SetString(ourUnknownMemberException ? ourUnknownMemberException : PyExc_Exception, text);
		return nullptr;
	}

	// A new Ice for a node of aSelf's data.
	PyObject* locIceMember(PyObject* aSelf, const Ice* aNode)
	{
		PyObject* object = Allocate(ourIceType, "Ice");
		if (!object)
			return nullptr;
		locIce* member = locIceCast(object);
		member->myNode = aNode;
		// The owner is the object that loaded the file, not the Ice the lookup started from. For
		// root.a.b both a and b refer to root, so a may be freed while b lives on. Data held by
		// the game has no owner, and the member then gets null.
		PyObject* owner = locIceCast(aSelf)->myOwner ? locIceCast(aSelf)->myOwner : (locIceCast(aSelf)->myOwnedRoot ? aSelf : nullptr);
		Py_XINCREF(owner);
		member->myOwner = owner;
		return object;
	}

	// Ice(fileName): loads and owns the data; no readable file, no node.
	int locIceInit(PyObject* aSelf, PyObject* anArgs, PyObject*)
	{
		// The file name is optional. Parsing comes before anything is released, so a wrong
		// argument leaves the object with the data it had.
		const char* fileName = nullptr;
		if (!PyArg_ParseTuple(anArgs, "|s", &fileName))
			return -1;
		locIce* self = locIceCast(aSelf);
		if (self->myOwnedRoot)
			Ice::DeleteOwned(&self->myOwnedRoot);
		self->myNode = nullptr;
		if (fileName)
		{
			self->myOwnedRoot = Ice::Create(fileName);
			// A null from Create raises nothing: construction succeeds and the object simply holds
			// no node. Scripts notice at the first member lookup, which raises.
			self->myNode = self->myOwnedRoot;
		}
		return 0;
	}

	void locIceDealloc(PyObject* aSelf)
	{
		locIce* self = locIceCast(aSelf);
		// Only the object that loaded the data deletes it. A member object just drops its
		// reference to the owner, and if that was the last one, the owner's own deallocation
		// deletes the data.
		if (self->myOwnedRoot)
			Ice::DeleteOwned(&self->myOwnedRoot);
		Py_CLEAR(self->myOwner);
		Deallocate(aSelf);
	}

	PyObject* locIceGetAttr(PyObject* aSelf, PyObject* aName)
	{
		// Ordinary attributes come first, so methods and the Name and Type properties hide data
		// members with the same names. Such members are still reachable through GetMember("Name").
		PyObject* attribute = PyObject_GenericGetAttr(aSelf, aName);
		// Only a missing attribute leads on to the data lookup; any other exception is passed on
		// unchanged.
		if (attribute || !PyErr_ExceptionMatches(PyExc_AttributeError))
			return attribute;
		// The pending AttributeError has to go before further interpreter calls are made, and a
		// member that is found must be returned with no exception set.
		PyErr_Clear();
		const char* name = PyUnicode_AsUTF8(aName);
		if (!name)
			return nullptr;
		const Ice* member = locNode(aSelf) ? Ice::GetMember(locNode(aSelf), name, Ice::FAIL_SILENT) : nullptr;
		// The exception derives from Exception and not from AttributeError, so hasattr() and
		// getattr() with a default let it through instead of treating the member as absent.
		if (!member)
			return locRaise("Ice object have no member named %.255s", name);
		return locIceMember(aSelf, member);
	}

	// Serves assignment and deletion alike, since the interpreter uses this slot for both; each
	// ends in a RuntimeError.
	int locIceSetAttr(PyObject*, PyObject*, PyObject*)
	{
		PyErr_SetString(PyExc_RuntimeError, "Ice objects are Read-Only!");
		return -1;
	}

	// Hashes reach scripts as signed 32-bit numbers: 0xFFFFFFFF becomes -1. GetMemberHashed parses
	// a signed int and casts it back, so a value from GetName can be passed to it unchanged.
	PyObject* locIceHash(u32 aHash) { return PyLong_FromLong(static_cast<s32>(aHash)); }

	PyObject* locIceGetName(PyObject* aSelf, void*) { return locIceHash(locNode(aSelf) ? Ice::GetName(locNode(aSelf)) : 0); }
	PyObject* locIceGetType(PyObject* aSelf, void*) { return locIceHash(locNode(aSelf) ? Ice::GetType(locNode(aSelf)) : 0); }
	PyObject* locGetNameMethod(PyObject* aSelf, PyObject*) { return locIceGetName(aSelf, nullptr); }
	PyObject* locGetTypeMethod(PyObject* aSelf, PyObject*) { return locIceGetType(aSelf, nullptr); }

	PyObject* locIsNamed(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		if (locNode(aSelf) && Ice::IsNamed(locNode(aSelf), name))
			Py_RETURN_TRUE;
		Py_RETURN_FALSE;
	}

	PyObject* locIsType(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		if (locNode(aSelf) && Ice::IsType(locNode(aSelf), name))
			Py_RETURN_TRUE;
		Py_RETURN_FALSE;
	}

	PyObject* locIceGetValue(PyObject* aSelf, PyObject*)
	{
		// A node without value text reads as "", the same answer as for an object with no node,
		// because PyUnicode_FromString needs a real string.
		const char* value = locNode(aSelf) ? Ice::GetValue(locNode(aSelf)) : nullptr;
		return PyUnicode_FromString(value ? value : "");
	}

	PyObject* locGetValueInt(PyObject* aSelf, PyObject*) { return PyLong_FromLong(locNode(aSelf) ? Ice::GetValueInt(locNode(aSelf)) : 0); }
	PyObject* locGetValueFloat(PyObject* aSelf, PyObject*) { return PyFloat_FromDouble(locNode(aSelf) ? Ice::GetValueFloat(locNode(aSelf)) : 0.0f); }

	PyObject* locGetValueBool(PyObject* aSelf, PyObject*)
	{
		if (locNode(aSelf) && Ice::GetValueBool(locNode(aSelf)))
			Py_RETURN_TRUE;
		Py_RETURN_FALSE;
	}

	// myPosition's myX, myY and myZ; a missing coordinate reads 0 (the data
	// layer logs it).
	PyObject* locGetValueVector3(PyObject* aSelf, PyObject*)
	{
		// Unlike the other lookups, this one asks the data layer to log a missing myPosition, in
		// addition to the exception raised here.
		const Ice* position = locNode(aSelf) ? Ice::GetMember(locNode(aSelf), "myPosition", Ice::FAIL_LOG) : nullptr;
		if (!position)
			return locRaise("This Ice have no myPosition member");
		const QC_Vector3f value(Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myX", position), Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myY", position),
			Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myZ", position));
		return TVNO_QPycbase::NewVector3(value);
	}

	PyObject* locGetMember(PyObject* aSelf, PyObject* anArgs)
	{
		// The tuple is read by hand because the first argument may be a string or an integer.
		// Further arguments are ignored.
		if (PyTuple_GET_SIZE(anArgs) < 1)
			return locRaise("Ice.GetMember need a member name or index");
		PyObject* key = PyTuple_GET_ITEM(anArgs, 0);
		// The exact type checks turn away subclasses too. GetMember(True) therefore ends in the
		// TypeError below and does not fetch the member at index 1.
		if (PyUnicode_CheckExact(key))
		{
			const char* name = PyUnicode_AsUTF8(key);
			if (!name)
				return nullptr;
			const Ice* member = locNode(aSelf) ? Ice::GetMember(locNode(aSelf), name, Ice::FAIL_SILENT) : nullptr;
			return member ? locIceMember(aSelf, member) : locRaise("Ice.GetMember found no member named %.255s", name);
		}
		if (PyLong_CheckExact(key))
		{
			const long index = PyLong_AsLong(key);
			// -1 is both a valid number and the error result of PyLong_AsLong, so only a pending
			// exception tells a failed conversion from a script that passed -1.
			if (index == -1 && PyErr_Occurred())
				return nullptr;
			// Negative indices do not count from the end as they do in Python lists; -1 raises the
			// exception for a member that was not found.
			const Ice* member = locNode(aSelf) && index >= 0 ? Ice::GetMemberAtIndex(locNode(aSelf), static_cast<u32>(index)) : nullptr;
			return member ? locIceMember(aSelf, member) : locRaise("Ice.GetMember found no member at index %ld", index);
		}
		PyErr_Format(PyExc_TypeError, "Ice.GetMember needs a member name or index, not a %.255s", Py_TYPE(key)->tp_name);
		return nullptr;
	}

	PyObject* locGetMemberHashed(PyObject* aSelf, PyObject* anArgs)
	{
		// Expects the signed form that GetName returns. A hash written as an unsigned number above
		// 2147483647 fails in the parsing with an OverflowError.
		int hash;
		if (!PyArg_ParseTuple(anArgs, "i", &hash))
			return nullptr;
		const Ice* member = locNode(aSelf) ? Ice::GetMemberHashed(locNode(aSelf), static_cast<u32>(hash)) : nullptr;
		return member ? locIceMember(aSelf, member) : locRaise("Ice.GetMemberHashed found no member with the hash %d", hash);
	}

	PyObject* locGetNumMembers(PyObject* aSelf, PyObject* anArgs)
	{
		int followFlag = 0;
		if (!PyArg_ParseTuple(anArgs, "|i", &followFlag))
			return nullptr;
		// Only the exact value 1 sets the flag; 2 or -1 counts as 0. An object with no node has 0
		// members.
		return PyLong_FromUnsignedLong(locNode(aSelf) ? Ice::GetNumMembers(locNode(aSelf), followFlag == 1) : 0);
	}

	// The named member for the GetMemberValue... methods, or null with the
	// exception naming aMethod.
	const Ice* locNamedMember(PyObject* aSelf, PyObject* anArgs, const char* aMethod)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		const Ice* member = locNode(aSelf) ? Ice::GetMember(locNode(aSelf), name, Ice::FAIL_SILENT) : nullptr;
		// A null result always comes with an exception, set either by the argument parsing or
		// here, so the callers just pass the null on.
		if (!member)
			locRaise("Ice.%s found no member named %.255s", aMethod, name);
		return member;
	}

	PyObject* locGetMemberValue(PyObject* aSelf, PyObject* anArgs)
	{
		const Ice* member = locNamedMember(aSelf, anArgs, "GetMemberValue");
		// Two different nulls meet here: no member means an exception is pending and null must be
		// returned, while a member without value text gives "".
		const char* value = member ? Ice::GetValue(member) : nullptr;
		return member ? PyUnicode_FromString(value ? value : "") : nullptr;
	}

	PyObject* locGetMemberValueInt(PyObject* aSelf, PyObject* anArgs)
	{
		const Ice* member = locNamedMember(aSelf, anArgs, "GetMemberValueInt");
		return member ? PyLong_FromLong(Ice::GetValueInt(member)) : nullptr;
	}

	PyObject* locGetMemberValueFloat(PyObject* aSelf, PyObject* anArgs)
	{
		const Ice* member = locNamedMember(aSelf, anArgs, "GetMemberValueFloat");
		return member ? PyFloat_FromDouble(Ice::GetValueFloat(member)) : nullptr;
	}

	PyObject* locGetMemberValueBool(PyObject* aSelf, PyObject* anArgs)
	{
		const Ice* member = locNamedMember(aSelf, anArgs, "GetMemberValueBool");
		if (!member)
			return nullptr;
		if (Ice::GetValueBool(member))
			Py_RETURN_TRUE;
		Py_RETURN_FALSE;
	}

	PyGetSetDef locIceGetSet[] = {
		{"Name", locIceGetName, nullptr, "The name of the ice instance.", nullptr},
		{"Type", locIceGetType, nullptr, "The type of the ice instance.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// Getters that take no arguments are registered with METH_VARARGS and ignore the tuple, so a
	// script that passes extra arguments gets no error. GetMember and GetMemberAtIndex share one
	// function, and each accepts a name or an index.
	PyMethodDef locIceMethods[] = {
		{"IsNamed", locIsNamed, METH_VARARGS, "Whether the node has the name."},
		{"IsType", locIsType, METH_VARARGS, "Whether the node is of the type."},
		{"GetName", locGetNameMethod, METH_VARARGS, "The node's name hash."},
		{"GetType", locGetTypeMethod, METH_VARARGS, "The node's type hash."},
		{"GetValue", locIceGetValue, METH_VARARGS, "The node's value text."},
		{"GetValueInt", locGetValueInt, METH_VARARGS, "The node's value as an integer."},
		{"GetValueFloat", locGetValueFloat, METH_VARARGS, "The node's value as a float."},
		{"GetValueBool", locGetValueBool, METH_VARARGS, "Whether the node's value is TRUE."},
		{"GetValueVector3", locGetValueVector3, METH_VARARGS, "The node's myPosition as a Vector3."},
		{"GetMember", locGetMember, METH_VARARGS, "A member by name or index."},
		{"GetMemberAtIndex", locGetMember, METH_VARARGS, "A member by name or index."},
		{"GetMemberHashed", locGetMemberHashed, METH_VARARGS, "A member by name hash."},
		{"GetNumMembers", locGetNumMembers, METH_VARARGS, "The number of members."},
		{"GetMemberValue", locGetMemberValue, METH_VARARGS, "The value text of a member."},
		{"GetMemberValueInt", locGetMemberValueInt, METH_VARARGS, "The value of a member as an integer."},
		{"GetMemberValueFloat", locGetMemberValueFloat, METH_VARARGS, "The value of a member as a float."},
		{"GetMemberValueBool", locGetMemberValueBool, METH_VARARGS, "Whether the value of a member is TRUE."},
		{nullptr, nullptr, 0, nullptr},
	};

	// PyType_GenericNew hands out zeroed memory, so before locIceInit runs the object holds no
	// node, no data and no owner. The deallocation relies on this when construction fails.
	PyType_Slot locIceSlots[] = {
		{Py_tp_doc, const_cast<char*>("Ice objects")},
		{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
		{Py_tp_init, reinterpret_cast<void*>(locIceInit)},
		{Py_tp_dealloc, reinterpret_cast<void*>(locIceDealloc)},
		{Py_tp_getattro, reinterpret_cast<void*>(locIceGetAttr)},
		{Py_tp_setattro, reinterpret_cast<void*>(locIceSetAttr)},
		{Py_tp_getset, locIceGetSet},
		{Py_tp_methods, locIceMethods},
		{0, nullptr},
	};

	// Without Py_TPFLAGS_BASETYPE scripts cannot derive from Ice.
	PyType_Spec locIceSpec = {"tvn.common.Ice", sizeof(locIce), 0, Py_TPFLAGS_DEFAULT, locIceSlots};

	// --- SupportWeapon ----------------------------------------------------------

	PyObject* locGetGuiName(PyObject* aSelf, PyObject*)
	{
		const PLCO_SupportThing* weapon = reinterpret_cast<locSupportWeapon*>(aSelf)->myWeapon;
		const char16_t* name = weapon ? weapon->GetGuiName() : nullptr;
		// Counts UTF-16 code units up to the terminator; a weapon or name that is null leaves the
		// length at 0 and gives "".
		size_t length = 0;
		while (name && name[length])
			++length;
		// -1 fixes the byte order as little-endian, so the decoder does not look for a byte order
		// mark. The size is in bytes: a name of 5 units is passed as 10.
		int byteOrder = -1;
		return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(name ? name : u""), static_cast<Py_ssize_t>(length * 2), nullptr, &byteOrder);
	}

	PyMethodDef locSupportWeaponMethods[] = {
		{"GetGuiName", locGetGuiName, METH_NOARGS, "The display name of the support weapon."},
		{nullptr, nullptr, 0, nullptr},
	};

	PyObject* locReleaseFunction(PyObject*, PyObject*)
	{
		// Py_CLEAR nulls each pointer as it drops the reference, which makes ExecDataTypes build
		// new types for the next interpreter.
		Py_CLEAR(ourIceType);
		Py_CLEAR(ourSupportWeaponType);
		Py_CLEAR(ourUnknownMemberException);
		Py_RETURN_NONE;
	}

	// Static because a function object made from a PyMethodDef keeps a pointer to it and does not
	// copy it.
	PyMethodDef ourReleaseMethod = {"release_data_types", locReleaseFunction, METH_NOARGS, nullptr};

	bool locIceAdd(PyObject* aModule, const char* aName, PyObject* anObject)
	{
		// PyModule_AddObject takes over a reference only when it succeeds. The extra one is for
		// the module, so the static pointer keeps its own, and on failure it has to be given back
		// here.
		Py_INCREF(anObject);
		if (PyModule_AddObject(aModule, aName, anObject) < 0)
		{
			Py_DECREF(anObject);
			return false;
		}
		return true;
	}
}

int TVNO_QPycbaseObjects::ExecDataTypes(PyObject* aCommonModule)
{
	if (!ourIceType)
	{
		// The release is registered before anything is created, so types never exist without a
		// callback that will drop them.
		if (!RegisterExitCallback(ourReleaseMethod))
			return -1;
		ourIceType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&locIceSpec));
		ourSupportWeaponType = CreateObjectType("tvn.common.SupportWeapon", "Base for a python support weapon", sizeof(locSupportWeapon), nullptr, locSupportWeaponMethods);
		ourUnknownMemberException = PyErr_NewException("tvn.common.UnknownIceMemberException", nullptr, nullptr);
	}
	if (!ourIceType || !ourSupportWeaponType || !ourUnknownMemberException)
		return -1;
	// Runs on each call, also when the types already exist, so a module entered again gets the
	// same type objects.
	const bool addedFlag = locIceAdd(aCommonModule, "Ice", reinterpret_cast<PyObject*>(ourIceType)) &&
		locIceAdd(aCommonModule, "SupportWeapon", reinterpret_cast<PyObject*>(ourSupportWeaponType)) &&
		locIceAdd(aCommonModule, "UnknownIceMemberException", ourUnknownMemberException);
	return addedFlag ? 0 : -1;
}

PyObject* TVNO_QPycbase::NewIce(const Ice* aNode)
{
	// The object gets no owner, and neither do members looked up through it. The node has to stay
	// loaded for as long as scripts hold any of them.
	PyObject* object = Allocate(ourIceType, "Ice");
	if (object)
		locIceCast(object)->myNode = aNode;
	return object;
}

PyObject* TVNO_QPycbase::NewSupportWeapon(const PLCO_SupportThing* aWeapon)
{
	PyObject* object = Allocate(ourSupportWeaponType, "SupportWeapon");
	if (object)
		reinterpret_cast<locSupportWeapon*>(object)->myWeapon = aWeapon;
	return object;
}

bool TVNO_QPycbase::GetIce(PyObject* anObject, const Ice*& aNodeOut)
{
	// On false aNodeOut is left untouched. True with a null node is possible, for an Ice whose
	// file did not load, so callers need to check both. The node is borrowed from the object.
	if (!IsOfType(anObject, ourIceType))
		return false;
	aNodeOut = locNode(anObject);
	return true;
}
