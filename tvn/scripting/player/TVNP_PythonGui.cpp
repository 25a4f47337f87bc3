// tvn.player.gui: the finder functions FindGui, FindWidget, FindButton and
// FindTextLabel, the status constants, and the wrapper types Gui, Widget,
// Button, TextLabel and Color.
//
// A wrapper holds no pointer: it keeps the GUI's id and the widget's id and
// finds them again through the player view's GUI manager on every use, so a
// wrapper kept after its screen or widget went raises its Unknown...Exception
// instead of reaching freed memory. A wrapper made by a script refers to
// nothing and raises the same way; a Color made by a script has a colour
// word of its own. Position and Size read as live Vector2 views (type
// WidgetVector): each access reads the widget, each write moves or sizes it,
// and a view of a widget that went raises as the wrapper does.
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>
#include <structmember.h>

#include "PLP_Player.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNO_QPycbase.h"

namespace
{
	// Shared layout of Gui, Widget, Button and TextLabel, which is why locWidget can serve all the
	// widget types. In a Gui the widget id is unused and stays 0.
	struct GuiObject
	{
		PyObject_HEAD
		s32 myGuiId;
		s32 myWidgetId;
		// False in an object a script creates, because the allocation is zero-filled;
		// locNewWrapper alone sets it. Without it an unfilled wrapper would look up id 0 as though
		// that were a real id.
		bool myBoundFlag;
	};

	// Holds the colour as one 32-bit word with alpha in the top byte, then red, green and blue. A
	// new Color is zero-filled, so all four components start at 0, alpha included.
	struct ColorObject
	{
		PyObject_HEAD
		u32 myColor;
	};

	// A Vector2 (its two floats first, as the base type lays them out) that
	// views a widget's position or size: every attribute access reads the
	// widget first, and every attribute write moves or sizes it.
	struct WidgetVectorObject
	{
		PyObject_HEAD
		float myData[2];
		// The ids are copied from the wrapper, so a view needs no reference to it and works on
		// after the wrapper is gone.
		s32 myGuiId;
		s32 myWidgetId;
		s32 myField; // 0 position, 1 size
	};

	// Indexes ourTypes, and the names array in ExecGui lists its entries in this same order. A new
	// type needs an entry in both places, before TYPE_COUNT.
	enum TypeIndex : s32
	{
		TYPE_GUI,
		TYPE_WIDGET,
		TYPE_BUTTON,
		TYPE_TEXT_LABEL,
		TYPE_COLOR,
		TYPE_COUNT,
	};

	// Filled by ExecGui, which keeps a reference of its own to each type besides the module's. The
	// entries are null until then, so NewGui tests its entry first.
	PyObject* ourTypes[TYPE_COUNT] = {};
	PyObject* ourWidgetVectorType = nullptr;
	// tvn.player.UnknownGuiException and the widget exceptions.
	PyObject* ourGuiError = nullptr;
	PyObject* ourWidgetError = nullptr;
	// The button and label exceptions derive from the widget exception, so a script that catches
	// UnknownWidgetException catches these as well.
	PyObject* ourButtonError = nullptr;
	PyObject* ourTextLabelError = nullptr;

	const char locPositionError[] = "Widget position either have to be a Vector2 or a pair of floats.";
	const char locSizeError[] = "Widget size either have to be a Vector2 or a pair of floats.";
	const char locStatusError[] = "Widget status must be WIDGETSTATUS_ENABLED, WIDGETSTATUS_DISABLED or WIDGETSTATUS_HIDDEN.";

	// Returns null without setting an error, so each caller raises the exception that fits its own
	// lookup.
	QG_Manager* locManager()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		return view ? view->GetGuiManager() : nullptr;
	}

	// The GUI of the wrapper now; null with UnknownGuiException.
	QG_Gui* locGui(PyObject* aSelf)
	{
		const auto* self = reinterpret_cast<GuiObject*>(aSelf);
		// An unbound wrapper gets a null manager and so falls through to the same exception as a
		// screen that is gone.
		QG_Manager* manager = self->myBoundFlag ? locManager() : nullptr;
		QG_Gui* gui = manager ? manager->GetGuiById(self->myGuiId) : nullptr;
		if (!gui)
			PyErr_SetString(ourGuiError, "This Gui refers to no GUI screen.");
		return gui;
	}

	// The widget of the wrapper now; null with UnknownWidgetException.
	QG_Widget* locWidget(PyObject* aSelf)
	{
		const auto* self = reinterpret_cast<GuiObject*>(aSelf);
		QG_Manager* manager = self->myBoundFlag ? locManager() : nullptr;
		QG_Gui* gui = manager ? manager->GetGuiById(self->myGuiId) : nullptr;
		// The widget is looked up inside its own screen, so both ids are needed. The pointer is
		// good for the current call only and must not be stored in the wrapper.
		QG_Widget* widget = gui ? gui->GetBaseWidgetById(self->myWidgetId, true) : nullptr;
		if (!widget)
			PyErr_SetString(ourWidgetError, "This widget no longer exists.");
		return widget;
	}

	// Creates the object by calling its Python type, then fills in the ids. The caller receives a
	// new reference, or null with the error from the call. Nothing checks here that the ids exist;
	// that happens at each use.
	PyObject* locNewWrapper(TypeIndex aType, s32 aGuiId, s32 aWidgetId)
	{
		PyObject* object = PyObject_CallNoArgs(ourTypes[aType]);
		if (!object)
			return nullptr;
		auto* wrapper = reinterpret_cast<GuiObject*>(object);
		wrapper->myGuiId = aGuiId;
		wrapper->myWidgetId = aWidgetId;
		wrapper->myBoundFlag = true;
		return object;
	}

	// --- Finders ------------------------------------------------------------

	QG_Gui* locFindGui(const char* aName)
	{
		// Screens are found by the hash of their name. With no player or no GUI manager the script
		// sees the same exception as for an unknown name.
		QG_Manager* manager = locManager();
		QG_Gui* gui = manager ? manager->GetGuiById(s32(QC_HashString(aName))) : nullptr;
		if (!gui)
			PyErr_Format(ourGuiError, "Found no gui named %.255s", aName);
		return gui;
	}

	PyObject* FindGui(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		QG_Gui* gui = locFindGui(name);
		return gui ? locNewWrapper(TYPE_GUI, gui->myId, 0) : nullptr;
	}

	// Shared body of the three widget finders. It checks that a widget of that name exists but not
	// of which kind it is; locButton and locLabel test the kind when the text is used. FindButton
	// on a label thus succeeds, and Position works on the result, while reading Text raises
	// UnknownButtonException.
	PyObject* locFindWidget(PyObject* anArguments, TypeIndex aType, PyObject* anError, const char* aKind)
	{
		const char* guiName = nullptr;
		const char* widgetName = nullptr;
		if (!PyArg_ParseTuple(anArguments, "ss", &guiName, &widgetName))
			return nullptr;
		// locFindGui has already set UnknownGuiException when this is null, so a wrong screen name
		// is told apart from a wrong widget name.
		QG_Gui* gui = locFindGui(guiName);
		if (!gui)
			return nullptr;
		const s32 id = s32(QC_HashString(widgetName));
		if (!gui->GetBaseWidgetById(id, true))
		{
			PyErr_Format(anError, "Found no %s named %.255s", aKind, widgetName);
			return nullptr;
		}
		return locNewWrapper(aType, gui->myId, id);
	}

	// The exception classes are read at the moment of the call, so the finders use the ones
	// ExecGui made last.
	PyObject* FindWidget(PyObject*, PyObject* anArguments) { return locFindWidget(anArguments, TYPE_WIDGET, ourWidgetError, "widget"); }
	PyObject* FindButton(PyObject*, PyObject* anArguments) { return locFindWidget(anArguments, TYPE_BUTTON, ourButtonError, "button"); }
	PyObject* FindTextLabel(PyObject*, PyObject* anArguments) { return locFindWidget(anArguments, TYPE_TEXT_LABEL, ourTextLabelError, "text label"); }

	// --- Gui --------------------------------------------------------------------

	PyObject* GuiActivate(PyObject* aSelf, PyObject*)
	{
		QG_Gui* gui = locGui(aSelf);
		if (!gui)
			return nullptr;
		// The screen's own manager comes first, and the player view's is the fallback. If neither
		// activates the screen, the script gets False, not an exception.
		QG_Manager* manager = gui->myManager ? gui->myManager : locManager();
		return PyBool_FromLong(manager && manager->ActivateGui(gui->myId, 0));
	}

	PyObject* GuiDeactivate(PyObject* aSelf, PyObject* anArguments)
	{
		s32 ask = 0;
		if (!PyArg_ParseTuple(anArguments, "|i", &ask))
			return nullptr;
		QG_Gui* gui = locGui(aSelf);
		if (!gui)
			return nullptr;
		// Only 1 asks the handler; an omitted argument, 0 or any other number does not. The
		// screen's answer goes back to the script as True or False.
		return PyBool_FromLong(gui->Deactivate(ask == 1));
	}

	PyObject* GuiName(PyObject* aSelf, void*)
	{
		QG_Gui* gui = locGui(aSelf);
		return gui ? PyUnicode_FromString(gui->myName.GetText()) : nullptr;
	}

	PyMethodDef ourGuiMethods[] = {
		{"Activate", GuiActivate, METH_NOARGS, "Activates the GUI screen."},
		{"Deactivate", GuiDeactivate, METH_VARARGS, "Deactivate([ask handler])"},
		{nullptr, nullptr, 0, nullptr},
	};
	// Name has no setter, so Python raises an AttributeError when a script assigns to it.
	PyGetSetDef ourGuiAttributes[] = {
		{"Name", GuiName, nullptr, "The GUI's name.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Widget -------------------------------------------------------------

	// A pair of floats or a Vector2 (or subtype); false with the error set.
	bool locReadPair(PyObject* anArguments, const char* anError, f32& anXOut, f32& aYOut)
	{
		// Two numbers are tried first, since that is the form with two arguments. A failure may
		// leave a value in anXOut, so callers use the outputs only when the result is true.
		if (PyArg_ParseTuple(anArguments, "ff", &anXOut, &aYOut))
			return true;
		// A TypeError means a wrong count or type, so the Vector2 form is tried next. Other errors
		// are passed on: a whole number too large for a float keeps its OverflowError.
		if (!PyErr_ExceptionMatches(PyExc_TypeError))
			return false;
		// The failed first try left an exception pending, which must be dropped before Python is
		// called again.
		PyErr_Clear();
		PyObject* object = nullptr;
		// With two arguments that are not both numbers, such as (1, "a"), this parse fails too,
		// and the script sees Python's own message about the argument count instead of anError.
		if (!PyArg_ParseTuple(anArguments, "O", &object))
			return false;
		QC_Vector2f value;
		if (!TVNO_QPycbase::GetVector2(object, value))
		{
			PyErr_SetString(PyExc_TypeError, anError);
			return false;
		}
		anXOut = value.x;
		aYOut = value.y;
		return true;
	}

	// The arguments are read before the widget is looked up, so wrong arguments to a dead wrapper
	// raise the TypeError. The other setters below keep this order too.
	PyObject* WidgetSetPosition(PyObject* aSelf, PyObject* anArguments)
	{
		f32 x = 0.0f;
		f32 y = 0.0f;
		if (!locReadPair(anArguments, locPositionError, x, y))
			return nullptr;
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return nullptr;
		widget->SetPositionRaw(x, y);
		Py_RETURN_TRUE;
	}

	PyObject* WidgetSetSize(PyObject* aSelf, PyObject* anArguments)
	{
		f32 width = 0.0f;
		f32 height = 0.0f;
		if (!locReadPair(anArguments, locSizeError, width, height))
			return nullptr;
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return nullptr;
		widget->SetSizeRaw(width, height);
		Py_RETURN_TRUE;
	}

	// Serves both SetStatus and the Status attribute, so the two accept the same values and raise
	// the same error.
	bool locSetStatus(PyObject* aSelf, long aStatus)
	{
		// The range is checked as a long, before the cast to s32. Where long has 64 bits,
		// 4294967296 would otherwise be cut to 0 and pass as a valid state.
		if (aStatus < 0 || aStatus > 2)
		{
			PyErr_SetString(PyExc_TypeError, locStatusError);
			return false;
		}
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return false;
		widget->SetState(static_cast<s32>(aStatus));
		return true;
	}

	PyObject* WidgetSetStatus(PyObject* aSelf, PyObject* anArguments)
	{
		s32 status = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &status))
			return nullptr;
		if (!locSetStatus(aSelf, status))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* WidgetSetPrefab(PyObject* aSelf, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return nullptr;
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		// Without a drawer the names cannot be looked up, so the widget gets index 0 and the call
		// still returns True.
		widget->myPrefab = drawer ? drawer->GetPrefabIndex(name) : 0;
		Py_RETURN_TRUE;
	}

	// The widget a view looks at now; null with UnknownWidgetException.
	QG_Widget* locViewedWidget(const WidgetVectorObject& aView)
	{
		// Works like locWidget but tests no bound flag, since locNewWidgetVector copies the ids
		// from a wrapper that has just found its widget.
		QG_Manager* manager = locManager();
		QG_Gui* gui = manager ? manager->GetGuiById(aView.myGuiId) : nullptr;
		QG_Widget* widget = gui ? gui->GetBaseWidgetById(aView.myWidgetId, true) : nullptr;
		if (!widget)
			PyErr_SetString(ourWidgetError, "This widget no longer exists.");
		return widget;
	}

	// Runs for every attribute name, methods included, so anything Vector2 computes through an
	// attribute starts from the widget's present values. The fresh floats go into myData, where
	// the base type's own x and y look for them.
	PyObject* WidgetVectorGetAttribute(PyObject* aSelf, PyObject* aName)
	{
		auto* view = reinterpret_cast<WidgetVectorObject*>(aSelf);
		QG_Widget* widget = locViewedWidget(*view);
		if (!widget)
			return nullptr;
		view->myData[0] = view->myField == 0 ? widget->myX : widget->myWidth;
		view->myData[1] = view->myField == 0 ? widget->myY : widget->myHeight;
		return PyObject_GenericGetAttr(aSelf, aName);
	}

	int WidgetVectorSetAttribute(PyObject* aSelf, PyObject* aName, PyObject* aValue)
	{
		auto* view = reinterpret_cast<WidgetVectorObject*>(aSelf);
		QG_Widget* widget = locViewedWidget(*view);
		// The widget is looked up first, so a view of a vanished widget raises before its floats
		// change. The base type then stores the value in myData, and if it refuses the name or the
		// value, the widget is not moved.
		if (!widget || PyObject_GenericSetAttr(aSelf, aName, aValue) < 0)
			return -1;
		// Both floats are sent even when one was assigned. With a widget at (10, 20), a fresh
		// Position view and x set to 30, myData becomes (30, 20) and SetPositionRaw receives both.
		if (view->myField == 0)
			widget->SetPositionRaw(view->myData[0], view->myData[1]);
		else
			widget->SetSizeRaw(view->myData[0], view->myData[1]);
		return 0;
	}

	// The type of the live vectors, derived from Vector2; null with the
	// error set.
	PyTypeObject* locWidgetVectorType()
	{
		// Made at the first request and kept for later ones. If Vector2 is not ready the pointer
		// stays null, so the next request tries again.
		if (!ourWidgetVectorType)
		{
			PyType_Slot slots[] = {
				{Py_tp_doc, const_cast<char*>("A widget's position or size, read from and written to the widget.")},
				{Py_tp_getattro, reinterpret_cast<void*>(WidgetVectorGetAttribute)},
				{Py_tp_setattro, reinterpret_cast<void*>(WidgetVectorSetAttribute)},
				{0, nullptr},
			};
			// Without Py_TPFLAGS_BASETYPE scripts cannot derive from this type. The size covers
			// the ids added behind the two floats.
			PyType_Spec typeShape = {"tvn.player.gui.WidgetVector", sizeof(WidgetVectorObject), 0, Py_TPFLAGS_DEFAULT, slots};
			PyObject* base = reinterpret_cast<PyObject*>(TVNO_QPycbase::GetVector2Type());
			if (!base)
				PyErr_SetString(PyExc_RuntimeError, "tvn.common.math.Vector2 is not ready");
			ourWidgetVectorType = base ? PyType_FromSpecWithBases(&typeShape, base) : nullptr;
		}
		return reinterpret_cast<PyTypeObject*>(ourWidgetVectorType);
	}

	// A live view of the wrapper's widget's position (0) or size (1).
	PyObject* locNewWidgetVector(PyObject* aSelf, s32 aField)
	{
		// The wrapper must find its widget before a view is made, so an unbound or dead wrapper
		// raises here.
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return nullptr;
		PyTypeObject* type = locWidgetVectorType();
		// Allocates directly instead of calling the type, so no Vector2 constructor runs; every
		// field the view needs is filled in below.
		PyObject* object = type ? type->tp_alloc(type, 0) : nullptr;
		if (!object)
			return nullptr;
		auto* view = reinterpret_cast<WidgetVectorObject*>(object);
		const auto* wrapper = reinterpret_cast<const GuiObject*>(aSelf);
		view->myGuiId = wrapper->myGuiId;
		view->myWidgetId = wrapper->myWidgetId;
		view->myField = aField;
		// The floats are filled at once, so the vector holds the widget's values even before its
		// first attribute read.
		view->myData[0] = aField == 0 ? widget->myX : widget->myWidth;
		view->myData[1] = aField == 0 ? widget->myY : widget->myHeight;
		return object;
	}

	PyObject* WidgetGetPosition(PyObject* aSelf, void*) { return locNewWidgetVector(aSelf, 0); }

	// Python calls an attribute's setter with a null value for "del". Each setter must ask here
	// first, because the type checks that follow would read through that null.
	int locDeleted(PyObject* aValue)
	{
		if (aValue)
			return 0;
		PyErr_SetString(PyExc_AttributeError, "The attribute cannot be deleted.");
		return -1;
	}

	// Accepts a Vector2 or a tuple of two numbers, so both widget.Position = vector and
	// widget.Position = (10, 20) work.
	int WidgetSetPositionAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		QC_Vector2f value;
		if (!TVNO_QPycbase::GetVector2(aValue, value))
		{
			// The tuple check has to come first, as PyArg_ParseTuple reports a SystemError for
			// anything that is not a tuple. A list of two floats is therefore refused.
			if (!PyTuple_Check(aValue) || !PyArg_ParseTuple(aValue, "ff", &value.x, &value.y))
			{
				// Drops the parser's own error, so the script sees one message whatever was wrong
				// with the value.
				PyErr_Clear();
				PyErr_SetString(PyExc_TypeError, locPositionError);
				return -1;
			}
		}
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return -1;
		widget->SetPositionRaw(value.x, value.y);
		return 0;
	}

	PyObject* WidgetGetSize(PyObject* aSelf, void*) { return locNewWidgetVector(aSelf, 1); }

	// Has no tuple fallback as Position has; two separate numbers go through SetSize(width,
	// height).
	int WidgetSetSizeAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		QC_Vector2f value;
		if (!TVNO_QPycbase::GetVector2(aValue, value))
		{
			PyErr_SetString(PyExc_TypeError, "Widget size must be a Vector2");
			return -1;
		}
		QG_Widget* widget = locWidget(aSelf);
		if (!widget)
			return -1;
		widget->SetSizeRaw(value.x, value.y);
		return 0;
	}

	PyObject* WidgetGetStatus(PyObject* aSelf, void*)
	{
		QG_Widget* widget = locWidget(aSelf);
		return widget ? PyLong_FromLong(widget->GetState()) : nullptr;
	}

	int WidgetSetStatusAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		// Anything but an int becomes -1, which locSetStatus refuses with its own message. A
		// number too large for a long also gives -1, and its OverflowError is cleared below so
		// that a single TypeError remains. A bool is an int in Python, so True counts as 1.
		const long status = PyLong_Check(aValue) ? PyLong_AsLong(aValue) : -1;
		if (PyErr_Occurred())
			PyErr_Clear();
		return locSetStatus(aSelf, status) ? 0 : -1;
	}

	// Asks the widget itself and not the stored id, so it raises once the widget is gone.
	PyObject* WidgetGetId(PyObject* aSelf, void*)
	{
		QG_Widget* widget = locWidget(aSelf);
		return widget ? PyLong_FromLong(widget->GetId()) : nullptr;
	}

	// Button and TextLabel inherit these methods and the attributes below, because ExecGui makes
	// their types from Widget.
	PyMethodDef ourWidgetMethods[] = {
		{"SetPosition", WidgetSetPosition, METH_VARARGS, "SetPosition(x, y) or SetPosition(Vector2)"},
		{"SetSize", WidgetSetSize, METH_VARARGS, "SetSize(width, height) or SetSize(Vector2)"},
		{"SetStatus", WidgetSetStatus, METH_VARARGS, "SetStatus(WIDGETSTATUS_...)"},
		{"SetPrefab", WidgetSetPrefab, METH_VARARGS, "SetPrefab(prefab name)"},
		{nullptr, nullptr, 0, nullptr},
	};
	// Id has no setter and is read-only. Position and Size return live views, while Status and Id
	// return plain numbers.
	PyGetSetDef ourWidgetAttributes[] = {
		{"Position", WidgetGetPosition, WidgetSetPositionAttribute, "The widget's position.", nullptr},
		{"Size", WidgetGetSize, WidgetSetSizeAttribute, "The widget's size.", nullptr},
		{"Status", WidgetGetStatus, WidgetSetStatusAttribute, "The widget's status.", nullptr},
		{"Id", WidgetGetId, nullptr, "The widget's id.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Texts ----------------------------------------------------------------

	// A str (or bytes, taken as UTF-8) as wide text; false with the type
	// error set.
	bool locReadText(PyObject* aValue, QC_Str<char16_t>& aTextOut)
	{
		// Points into the Python object's own storage, so it is valid only while aValue lives; the
		// conversion below copies the text out before that can end.
		const char* text = nullptr;
		if (PyUnicode_Check(aValue))
			text = PyUnicode_AsUTF8(aValue);
		else if (PyBytes_Check(aValue))
			text = PyBytes_AsString(aValue);
		else
		{
			PyErr_Format(PyExc_TypeError, "Text should be a string or unicode. Got a %.512s", Py_TYPE(aValue)->tp_name);
			return false;
		}
		// A str that has no UTF-8 form, such as one with a lone surrogate, gives null with
		// Python's error already set, so no second error is raised.
		if (!text)
			return false;
		QC_Utf8ToWide(aTextOut, text);
		return true;
	}

	// The way back for the text getters. A null text reads as an empty string, so the script gets
	// a str and never None.
	PyObject* locWide(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText ? aText : u"");
		return PyUnicode_FromString(text.GetText());
	}

	QG_Button* locButton(PyObject* aSelf)
	{
		QG_Widget* widget = locWidget(aSelf);
		auto* button = dynamic_cast<QG_Button*>(widget);
		// Two failures are kept apart. With no widget the cast gives null and locWidget's
		// exception stands; a widget of another kind raises the button exception.
		if (widget && !button)
			PyErr_SetString(ourButtonError, "The widget is no button.");
		return button;
	}

	// The label's counterpart of locButton, with the same split between a missing widget and one
	// of the wrong kind.
	QG_TextLabel* locLabel(PyObject* aSelf)
	{
		QG_Widget* widget = locWidget(aSelf);
		auto* label = dynamic_cast<QG_TextLabel*>(widget);
		if (widget && !label)
			PyErr_SetString(ourTextLabelError, "The widget is no text label.");
		return label;
	}

	// The text is converted before the button is looked up, so a value that is no text raises the
	// TypeError even when the button is gone.
	PyObject* ButtonSetText(PyObject* aSelf, PyObject* anArguments)
	{
		PyObject* value = nullptr;
		if (!PyArg_ParseTuple(anArguments, "O", &value))
			return nullptr;
		QC_Str<char16_t> text;
		if (!locReadText(value, text))
			return nullptr;
		QG_Button* button = locButton(aSelf);
		if (!button)
			return nullptr;
		button->SetText(text.GetText());
		Py_RETURN_TRUE;
	}

	PyObject* ButtonGetText(PyObject* aSelf, void*)
	{
		QG_Button* button = locButton(aSelf);
		return button ? locWide(button->GetText()) : nullptr;
	}

	// Same steps as SetText, but a setter answers Python with 0 or -1 instead of an object.
	int ButtonSetTextAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		QC_Str<char16_t> text;
		if (!locReadText(aValue, text))
			return -1;
		QG_Button* button = locButton(aSelf);
		if (!button)
			return -1;
		button->SetText(text.GetText());
		return 0;
	}

	PyObject* LabelSetText(PyObject* aSelf, PyObject* anArguments)
	{
		PyObject* value = nullptr;
		// Stays null when the script leaves the colour out. An explicit None is an object, so it
		// fails the type check below.
		PyObject* color = nullptr;
		if (!PyArg_ParseTuple(anArguments, "O|O", &value, &color))
			return nullptr;
		QC_Str<char16_t> text;
		if (!locReadText(value, text))
			return nullptr;
		// This check is what makes the cast to ColorObject below valid. Types derived from Color
		// pass, since their layout begins with the same fields.
		if (color && !PyObject_TypeCheck(color, reinterpret_cast<PyTypeObject*>(ourTypes[TYPE_COLOR])))
		{
			PyErr_Format(PyExc_TypeError, "Second argument have to be a Color. Got a %.512s.", Py_TYPE(color)->tp_name);
			return nullptr;
		}
		QG_TextLabel* label = locLabel(aSelf);
		if (!label)
			return nullptr;
		if (color)
			label->SetTextAndColor(text.GetText(), reinterpret_cast<ColorObject*>(color)->myColor);
		else
			label->SetText(text.GetText());
		Py_RETURN_TRUE;
	}

	PyObject* LabelGetText(PyObject* aSelf, void*)
	{
		QG_TextLabel* label = locLabel(aSelf);
		return label ? locWide(label->GetText()) : nullptr;
	}

	// Replaces the whole text with a single line, unlike SetText, which hands the text to the
	// label as it is.
	int LabelSetTextAttribute(PyObject* aSelf, PyObject* aValue, void*)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		QC_Str<char16_t> text;
		if (!locReadText(aValue, text))
			return -1;
		QG_TextLabel* label = locLabel(aSelf);
		if (!label)
			return -1;
		// Read before the lines are changed, so that the new line keeps the colour the label had.
		const u32 color = label->GetTextColor();
		label->SetNumLines(1);
		label->SetLine(0, text.GetText(), color);
		return 0;
	}

	PyMethodDef ourButtonMethods[] = {
		{"SetText", ButtonSetText, METH_VARARGS, "SetText(text)"},
		{nullptr, nullptr, 0, nullptr},
	};
	PyGetSetDef ourButtonAttributes[] = {
		{"Text", ButtonGetText, ButtonSetTextAttribute, "The button's text.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};
	// The label's SetText takes an optional Color, which the Text attribute has no way to pass.
	PyMethodDef ourLabelMethods[] = {
		{"SetText", LabelSetText, METH_VARARGS, "SetText(text[, Color])"},
		{nullptr, nullptr, 0, nullptr},
	};
	PyGetSetDef ourLabelAttributes[] = {
		{"Text", LabelGetText, LabelSetTextAttribute, "The label's first line.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Color ------------------------------------------------------------------

	PyObject* ColorGet(PyObject* aSelf, void* aShift)
	{
		// One getter serves all four components: the table below stores each one's bit shift in
		// the closure pointer. For the word 0x80FF4020, A shifts by 24 and gives 128, R gives 255,
		// G 64 and B 32.
		const u32 shift = static_cast<u32>(reinterpret_cast<uintptr_t>(aShift));
		return PyLong_FromUnsignedLong((reinterpret_cast<ColorObject*>(aSelf)->myColor >> shift) & 0xFFu);
	}

	int ColorSet(PyObject* aSelf, PyObject* aValue, void* aShift)
	{
		if (locDeleted(aValue) < 0)
			return -1;
		if (!PyLong_Check(aValue))
		{
			PyErr_Format(PyExc_TypeError, "The individual components of an int should be int's in the 0-255 range. Got a %.512s.", Py_TYPE(aValue)->tp_name);
			return -1;
		}
		const long value = PyLong_AsLong(aValue);
		// A number too large for a long gives -1 with an OverflowError. Clearing it lets the range
		// check below report a TypeError like the one for other bad values.
		if (value == -1 && PyErr_Occurred())
			PyErr_Clear();
		if (value < 0 || value > 255)
		{
			PyErr_Format(PyExc_TypeError, "The individual components of an int should be int's in the 0-255 range. Value was %ld.", value);
			return -1;
		}
		const u32 shift = static_cast<u32>(reinterpret_cast<uintptr_t>(aShift));
		u32& color = reinterpret_cast<ColorObject*>(aSelf)->myColor;
		// Clears the component's byte, then puts the new value in. Setting G to 16 in 0x80FF4020
		// first gives 0x80FF0020 and then 0x80FF1020; the other three bytes stay. The range check
		// above keeps the value from spilling into a neighbouring byte.
		color = (color & ~(0xFFu << shift)) | (static_cast<u32>(value) << shift);
		return 0;
	}

	// The last column is the shift that ColorGet and ColorSet receive, so it fixes the layout of
	// myColor as alpha, red, green, blue from the top byte down.
	PyGetSetDef ourColorAttributes[] = {
		{"A", ColorGet, ColorSet, "Alpha component of the color.", reinterpret_cast<void*>(uintptr_t(24))},
		{"R", ColorGet, ColorSet, "Red component of the color.", reinterpret_cast<void*>(uintptr_t(16))},
		{"G", ColorGet, ColorSet, "Green component of the color.", reinterpret_cast<void*>(uintptr_t(8))},
		{"B", ColorGet, ColorSet, "Blue component of the color.", reinterpret_cast<void*>(uintptr_t(0))},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Types ------------------------------------------------------------------

	PyObject* locMakeType(const char* aName, const char* aDocumentation, s32 aSize, PyMethodDef* someMethods, PyGetSetDef* someAttributes, PyObject* aBase)
	{
		// The slots may live on the stack, but the method and attribute tables may not: the
		// finished type keeps pointing at their entries. PyType_GenericNew gives zero-filled
		// objects, which is what makes a script's own wrapper unbound.
		PyType_Slot slots[] = {
			{Py_tp_doc, const_cast<char*>(aDocumentation)},
			{Py_tp_methods, someMethods},
			{Py_tp_getset, someAttributes},
			{Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
			{0, nullptr},
		};
		// Py_TPFLAGS_BASETYPE is needed because Button and TextLabel derive from Widget; Python
		// refuses a base without it. It also lets scripts derive their own types.
		PyType_Spec typeShape = {aName, aSize, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
		return aBase ? PyType_FromSpecWithBases(&typeShape, aBase) : PyType_FromSpec(&typeShape);
	}

	// Gives Color an empty table, so that locMakeType always has a valid pointer for the methods
	// slot.
	PyMethodDef ourNoMethods[] = {
		{nullptr, nullptr, 0, nullptr},
	};

	// The exception classes go on tvn.player.
	bool locMakeExceptions()
	{
		// tvn.player must be importable by the time the gui module is executed, or its setup fails
		// here with the import error.
		PyObject* player = PyImport_ImportModule("tvn.player");
		if (!player)
			return false;
		// Earlier classes may belong to a finished interpreter: they are
		// replaced, never released here (a reset frees them).
		ourGuiError = PyErr_NewException("tvn.player.UnknownGuiException", nullptr, nullptr);
		ourWidgetError = PyErr_NewException("tvn.player.UnknownWidgetException", nullptr, nullptr);
		// The base is tested first because PyErr_NewException takes a null base to mean plain
		// Exception, and the link to the widget exception would be lost.
		ourButtonError = ourWidgetError ? PyErr_NewException("tvn.player.UnknownButtonException", ourWidgetError, nullptr) : nullptr;
		ourTextLabelError = ourWidgetError ? PyErr_NewException("tvn.player.UnknownTextLabelException", ourWidgetError, nullptr) : nullptr;
		// Setting an attribute takes a reference of its own, so the pointers here keep theirs. The
		// chain stops at the first failure, whose exception stays set for ExecGui.
		const bool madeFlag = ourGuiError && ourWidgetError && ourButtonError && ourTextLabelError &&
			PyObject_SetAttrString(player, "UnknownGuiException", ourGuiError) == 0 &&
			PyObject_SetAttrString(player, "UnknownWidgetException", ourWidgetError) == 0 &&
			PyObject_SetAttrString(player, "UnknownButtonException", ourButtonError) == 0 &&
			PyObject_SetAttrString(player, "UnknownTextLabelException", ourTextLabelError) == 0;
		// The import gave a new reference, which is released on success and failure alike.
		Py_DECREF(player);
		return madeFlag;
	}
}

// The exceptions are made first, then the types, then the module's names and constants. Any
// failure returns -1 with a Python error set, which makes the import of the module fail.
int TVNP_PythonModules::ExecGui(PyObject* aModule)
{
	if (!locMakeExceptions())
		return -1;
	ourTypes[TYPE_GUI] = locMakeType("tvn.player.gui.Gui", "Python wrapper for Gui", sizeof(GuiObject), ourGuiMethods, ourGuiAttributes, nullptr);
	ourTypes[TYPE_WIDGET] = locMakeType("tvn.player.gui.Widget", "Python wrapper for Widget", sizeof(GuiObject), ourWidgetMethods, ourWidgetAttributes, nullptr);
	// Widget must exist before the two types derived from it: a null base would make locMakeType
	// build Button and TextLabel as independent types, without Position, Size or Status.
	if (!ourTypes[TYPE_GUI] || !ourTypes[TYPE_WIDGET])
		return -1;
	ourTypes[TYPE_BUTTON] = locMakeType("tvn.player.gui.Button", "Python wrapper for Button", sizeof(GuiObject), ourButtonMethods, ourButtonAttributes, ourTypes[TYPE_WIDGET]);
	ourTypes[TYPE_TEXT_LABEL] = locMakeType("tvn.player.gui.TextLabel", "Python wrapper for TextLabel", sizeof(GuiObject), ourLabelMethods, ourLabelAttributes, ourTypes[TYPE_WIDGET]);
	ourTypes[TYPE_COLOR] = locMakeType("tvn.player.gui.Color", "Python wrapper for Color", sizeof(ColorObject), ourNoMethods, ourColorAttributes, nullptr);
	// The live vectors' type is made on first use in this interpreter
	// (Vector2 may not exist yet).
	ourWidgetVectorType = nullptr;
	const char* const names[TYPE_COUNT] = {"Gui", "Widget", "Button", "TextLabel", "Color"};
	for (s32 i = 0; i < TYPE_COUNT; ++i)
	{
		// PyModule_AddObjectRef does not take over the reference, so ourTypes keeps its own.
		// Button, TextLabel and Color have not been checked before, so a null among them is caught
		// here.
		if (!ourTypes[i] || PyModule_AddObjectRef(aModule, names[i], ourTypes[i]) < 0)
			return -1;
	}
	// The constants come from the widget's own state values, so a script passes through SetStatus
	// the same numbers that Status reads back.
	if (PyModule_AddIntConstant(aModule, "WIDGETSTATUS_ENABLED", QG_Widget::STATE_NORMAL) < 0 ||
		PyModule_AddIntConstant(aModule, "WIDGETSTATUS_DISABLED", QG_Widget::STATE_DISABLED) < 0 ||
		PyModule_AddIntConstant(aModule, "WIDGETSTATUS_HIDDEN", QG_Widget::STATE_HIDDEN) < 0)
		return -1;
	return 0;
}

// Lets C++ code hand a screen to a script. The caller receives a new reference, or null with the
// error set. A null screen gives a wrapper bound to id 0, which is looked up at each use like any
// other id.
PyObject* TVNP_PythonModules::NewGui(QG_Gui* aGui)
{
	// The type is missing until ExecGui has run, and creating a wrapper would then call a null
	// type.
	if (!ourTypes[TYPE_GUI])
	{
		PyErr_SetString(PyExc_RuntimeError, "tvn.player.gui is not ready");
		return nullptr;
	}
	return locNewWrapper(TYPE_GUI, aGui ? aGui->myId : 0, 0);
}

// The functions scripts reach as tvn.player.gui.FindGui and so on. Python reads the table up to
// the null entry, so new functions go before it.
PyMethodDef TVNP_PythonModules::ourGuiFunctions[] = {
	{"FindGui", FindGui, METH_VARARGS, "Returns the named GUI screen."},
	{"FindWidget", FindWidget, METH_VARARGS, "Returns the specified widget within the given GUI."},
	{"FindButton", FindButton, METH_VARARGS, "Returns the specified button within the given GUI."},
	{"FindTextLabel", FindTextLabel, METH_VARARGS, "Returns the specified text label within the given GUI."},
	{nullptr, nullptr, 0, nullptr},
};
