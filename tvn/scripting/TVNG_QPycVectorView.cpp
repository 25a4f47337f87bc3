// The live Vector3 views of a vector that an engine object stores
// (Unit.Position, and MoverBase's Position, Velocity and Destination): a
// Vector3 of its own storage that is brought in line with the stored vector
// on every access through the view. A change that a method of the view made
// to its storage (it differs from the shadow, the stored vector as last
// copied) goes to the stored vector first, without telling anybody; then
// the storage takes the stored vector. The view finds the stored vector
// again on every access, so a view whose object is gone raises.
#include "TVNG_QPycObjects.h"

#include <cstring>

using namespace TVNG_QPycObjects;

namespace
{
	TVNG_PyVectorView* locView(PyObject* anObject) { return reinterpret_cast<TVNG_PyVectorView*>(anObject); }

	bool locSync(PyObject* aView)
	{
		TVNG_PyVectorView* view = locView(aView);
		QC_Vector3f* target = view->myTarget(*view);
		if (!target)
			return false;
		float* storage = view->myVector.myStorage;
		if (std::memcmp(storage, view->myShadow, sizeof(view->myShadow)) != 0)
			target->Set(storage[0], storage[1], storage[2]);
		storage[0] = view->myShadow[0] = target->x;
		storage[1] = view->myShadow[1] = target->y;
		storage[2] = view->myShadow[2] = target->z;
		return true;
	}

	// After the view's own write: the storage goes to the stored vector.
	int locWriteBack(PyObject* aView, int aResult)
	{
		if (aResult == 0)
			(void)locSync(aView);
		return aResult;
	}

	bool locIsView(PyObject* anObject) { return IsOf(anObject, TYPE_UNIT_POSITION) || IsOf(anObject, TYPE_MOVER_VECTOR); }

	template <typename Slot>
	Slot locBaseSlot(int aSlot)
	{
		return reinterpret_cast<Slot>(PyType_GetSlot(TVNO_QPycbase::GetVector3Type(), aSlot));
	}

	PyObject* locVectorViewGetAttr(PyObject* aSelf, PyObject* aName)
	{
		return locSync(aSelf) ? PyObject_GenericGetAttr(aSelf, aName) : nullptr;
	}

	int locVectorViewSetAttr(PyObject* aSelf, PyObject* aName, PyObject* aValue)
	{
		return locSync(aSelf) ? locWriteBack(aSelf, PyObject_GenericSetAttr(aSelf, aName, aValue)) : -1;
	}

	PyObject* locVectorViewText(PyObject* aSelf)
	{
		return locSync(aSelf) ? locBaseSlot<reprfunc>(Py_tp_str)(aSelf) : nullptr;
	}

	PyObject* locVectorViewItem(PyObject* aSelf, Py_ssize_t anIndex)
	{
		return locSync(aSelf) ? locBaseSlot<ssizeargfunc>(Py_sq_item)(aSelf, anIndex) : nullptr;
	}

	int locVectorViewSetItem(PyObject* aSelf, Py_ssize_t anIndex, PyObject* aValue)
	{
		return locSync(aSelf) ? locWriteBack(aSelf, locBaseSlot<ssizeobjargproc>(Py_sq_ass_item)(aSelf, anIndex, aValue)) : -1;
	}

	template <int Slot>
	PyObject* locBinary(PyObject* aLeft, PyObject* aRight)
	{
		if ((locIsView(aLeft) && !locSync(aLeft)) || (locIsView(aRight) && !locSync(aRight)))
			return nullptr;
		return locBaseSlot<binaryfunc>(Slot)(aLeft, aRight);
	}

	template <int Slot>
	PyObject* locInPlace(PyObject* aLeft, PyObject* aRight)
	{
		if (!locSync(aLeft) || (locIsView(aRight) && !locSync(aRight)))
			return nullptr;
		PyObject* result = locBaseSlot<binaryfunc>(Slot)(aLeft, aRight);
		if (result == aLeft)
			(void)locSync(aLeft);
		return result;
	}

	PyObject* locNegative(PyObject* aSelf)
	{
		return locSync(aSelf) ? locBaseSlot<unaryfunc>(Py_nb_negative)(aSelf) : nullptr;
	}

	PyType_Slot locVectorViewSlots[] = {
		{Py_tp_doc, const_cast<char*>("A vector a game object stores, as a Vector3")},
		{Py_tp_getattro, reinterpret_cast<void*>(locVectorViewGetAttr)},
		{Py_tp_setattro, reinterpret_cast<void*>(locVectorViewSetAttr)},
		{Py_tp_repr, reinterpret_cast<void*>(locVectorViewText)},
		{Py_tp_str, reinterpret_cast<void*>(locVectorViewText)},
		{Py_sq_item, reinterpret_cast<void*>(locVectorViewItem)},
		{Py_sq_ass_item, reinterpret_cast<void*>(locVectorViewSetItem)},
		{Py_nb_add, reinterpret_cast<void*>(locBinary<Py_nb_add>)},
		{Py_nb_subtract, reinterpret_cast<void*>(locBinary<Py_nb_subtract>)},
		{Py_nb_multiply, reinterpret_cast<void*>(locBinary<Py_nb_multiply>)},
		{Py_nb_true_divide, reinterpret_cast<void*>(locBinary<Py_nb_true_divide>)},
		{Py_nb_negative, reinterpret_cast<void*>(locNegative)},
		{Py_nb_inplace_add, reinterpret_cast<void*>(locInPlace<Py_nb_inplace_add>)},
		{Py_nb_inplace_subtract, reinterpret_cast<void*>(locInPlace<Py_nb_inplace_subtract>)},
		{Py_nb_inplace_multiply, reinterpret_cast<void*>(locInPlace<Py_nb_inplace_multiply>)},
		{Py_nb_inplace_true_divide, reinterpret_cast<void*>(locInPlace<Py_nb_inplace_true_divide>)},
		{0, nullptr},
	};

	// Not subclassable and not made by scripts: only the attributes that
	// show a stored vector make one. The Vector3 deallocation releases the
	// owner.
	constexpr unsigned int locFlags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION;
	PyType_Spec locUnitPositionSpec = {"tvn.game.UnitPosition", sizeof(TVNG_PyVectorView), 0, locFlags, locVectorViewSlots};
	PyType_Spec locMoverVectorSpec = {"tvn.game.MoverVector", sizeof(TVNG_PyVectorView), 0, locFlags, locVectorViewSlots};
}

PyTypeObject* TVNG_QPycObjects::CreateVectorViewType(TypeIndex aType, PyTypeObject* aVector3Type)
{
	if (!aVector3Type || (aType != TYPE_UNIT_POSITION && aType != TYPE_MOVER_VECTOR))
		return nullptr;
	PyObject* bases = PyTuple_Pack(1, aVector3Type);
	if (!bases)
		return nullptr;
	PyType_Spec* spec = aType == TYPE_UNIT_POSITION ? &locUnitPositionSpec : &locMoverVectorSpec;
	PyTypeObject* type = reinterpret_cast<PyTypeObject*>(PyType_FromSpecWithBases(spec, bases));
	Py_DECREF(bases);
	return type;
}

PyObject* TVNG_QPycObjects::NewVectorView(TypeIndex aType, TVNG_VectorTarget aTarget, PyObject* anOwner, u32 anId, u32 aGeneration, s32 aField)
{
	PyObject* object = TVNO_QPycbaseObjects::Allocate(GetType(aType), "vector view");
	if (!object)
		return nullptr;
	TVNG_PyVectorView* view = locView(object);
	view->myVector.myData = view->myVector.myStorage;
	Py_XINCREF(anOwner);
	view->myVector.myOwner = anOwner;
	view->myTarget = aTarget;
	view->myId = anId;
	view->myGeneration = aGeneration;
	view->myField = aField;
	// The shadow starts equal to the storage: nothing to write back.
	if (!locSync(object))
		Py_CLEAR(object);
	return object;
}
