// tvn.player: the functions that print text, drive screens and belong to the
// tutorial. The localised texts are data: PrintTextLoc* use them as formats
// checked against the values given (PLP_FormatText), so a format with any
// other conversion is printed as written.
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include <string>

#include "Ice.h"
#include "PL3D_Tweaker.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Objectives.h"
#include "PLP_Player.h"
#include "PLP_MegaMapState.h"
#include "PLP_TextFormat.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNO_PythonC.h"
#include "TVNP_TutorialHelperHandler.h"

namespace
{
	// The start value of the flash functions' colour argument. PyArg_ParseTuple leaves the
	// variable of an absent optional argument untouched, so this is what a script gets when it
	// names no colour.
	constexpr u32 locDefaultFlashColor = 0xFFFF0000u;
	// The precision Write gives to "%.*s": at most this many bytes of one text reach the console
	// and the rest is cut, so a text of 300 bytes prints its first 246.
	constexpr s32 locConsoleWidth = 246;

	// The mission's localised strings node: the single-player data's, else
	// the map's (null when neither has one).
	const Ice* locLocStrings()
	{
		// The lookup runs again on each call and keeps nothing, so the strings follow the current
		// view and its mission. A null result is for the caller to report; no Python error is set
		// here.
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLCO_MissionInfo* mission = view ? view->GetMission() : nullptr;
		if (!mission)
			return nullptr;
		// The single-player data must be asked first, because a hit there hides the map's own
		// node. Having no such member is an ordinary case, hence the silent lookup before the
		// fallback.
		if (const Ice* strings = Ice::GetMember(mission->GetSinglePlayerMissionStats(), "myLocStrings", Ice::FAIL_SILENT))
			return strings;
		return Ice::GetMember(mission->GetMapData(), "myLocStrings", Ice::FAIL_SILENT);
	}

	// Whether on-screen text is drawn now: a view exists and the strategic
	// map is not up.
	bool locTextShown()
	{
		// No view means no text. The print functions still return True then, so a script cannot
		// tell hidden text from drawn text by the result.
		const PLP_Player* view = PLP_Player::GetCurrent();
		if (!view)
			return false;
		// A view without a GUI manager can have no strategic map up, so its text counts as shown.
		// Screens are looked up by the hash of their name, the same signed number
		// ActivateGuiHandler passes on.
		QG_Manager* manager = view->GetGuiManager();
		return !manager || !manager->FindActiveGui(s32(QC_HashString("MegaMap")));
	}

	// The colour word: the script's colour with alpha << 24 (unsigned).
	u32 locColor(s32 aColor, s32 anAlpha) { return static_cast<u32>(aColor) | (static_cast<u32>(anAlpha) << 24); }

	// One clip rectangle shared by the localised prints; the narrow prints pass none.
	const f32 locClip[4] = {0.0f, 0.0f, 1.0f, 1.0f};

	// Shared body of PrintText and PrintTextBig. With aDataFontFlag, aFontMember is a member path
	// in the map data whose value names the font; without it, aFontMember is the font's name
	// itself. Three results are possible: null with the Python error set for bad arguments, False
	// without a drawer, and True otherwise, even if the text was hidden.
	PyObject* locPrintNarrow(PyObject* anArguments, const char* aFontMember, bool aDataFontFlag)
	{
		const char* text = nullptr;
		f32 x = 0.0f;
		f32 y = 0.0f;
		s32 color = 0;
		s32 alpha = 255;
		// Alpha is the one optional value and stays 255 when left out. The "i" conversion is
		// signed and raises OverflowError above 0x7FFFFFFF, so a script gives the colour without a
		// high alpha byte and passes alpha separately.
		if (!PyArg_ParseTuple(anArguments, "sffi|i", &text, &x, &y, &color, &alpha))
			return nullptr;
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		if (!drawer)
			Py_RETURN_FALSE;
		if (locTextShown())
		{
			s32 font = 0;
			if (aDataFontFlag)
			{
				const PLP_Player* view = PLP_Player::GetCurrent();
				const PLCO_MissionInfo* mission = view ? view->GetMission() : nullptr;
				// The view or mission may be missing and the map data may name no font; font index
				// 0 is used whenever no name is found.
				const char* name = Ice::GetMemberValue(mission ? mission->GetMapData() : nullptr, aFontMember, Ice::FAIL_SILENT);
				font = name ? drawer->GetFontIndex(name) : 0;
			}
			else
				font = drawer->GetFontIndex(aFontMember);
			const f32 rect[4] = {x, y, 1.0f, 1.0f};
			// locColor joins the two values by OR: colour 0xFF0000 with alpha 128 gives
			// 0x80FF0000. Alpha is made unsigned before the shift because 255 << 24 does not fit a
			// signed 32-bit integer.
			drawer->PrintTextA(font, rect, text, locColor(color, alpha), false);
		}
		Py_RETURN_TRUE;
	}

	// The flag matters here: the first text is a path into the map data, while PrintTextBig's is a
	// font name for the drawer. Swapping the flags would look up a path as a font.
	PyObject* PrintText(PyObject*, PyObject* anArguments) { return locPrintNarrow(anArguments, "myObjectiveGuiInfo.myTargetIndicatorFont", true); }
	PyObject* PrintTextBig(PyObject*, PyObject* anArguments) { return locPrintNarrow(anArguments, "StandardFont_big", false); }

	// The localised print: aCount values (0 to 2) fill the checked format.
	PyObject* locPrintLocalised(const char* aKey, s32 aCount, s32 aFirst, s32 aSecond, f32 anX, f32 aY, s32 aColor, s32 anAlpha)
	{
		// Missing strings raise before the drawer is asked for, so a mission without them fails
		// the same way whether or not there is anything to draw on.
		const Ice* strings = locLocStrings();
		if (!strings)
		{
			PyErr_SetString(PyExc_RuntimeError, "The mission has no localised strings");
			return nullptr;
		}
		QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		if (!drawer)
			Py_RETURN_FALSE;
		// The list holds just the values the format may use. With aCount 1, aFirst 5 and aSecond 0
		// it is {5}, so a format that asks for two values does not pick up the unused zero.
		std::vector<PLP_TextArg> values;
		if (aCount > 0)
			values.emplace_back(aFirst);
		if (aCount > 1)
			values.emplace_back(aSecond);
		// The text is formatted even while the strategic map hides it; only the drawing below
		// depends on locTextShown.
		const std::u16string text = PLP_FormatText(PLP_LocText(strings, aKey), values);
		if (locTextShown())
		{
			const f32 rect[4] = {anX, aY, 1.0f, 1.0f};
			drawer->PrintText(drawer->GetFontIndex("sp_info_text"), rect, text.c_str(), locClip, locColor(aColor, anAlpha), -1.0f, false, false);
		}
		Py_RETURN_TRUE;
	}

	// PrintTextLoc (aCount 0: its integer is not used), PrintTextLocCatInt
	// (1) and PrintTextLocCatIntInt (2).
	PyObject* locPrintLocalisedCall(PyObject* anArguments, s32 aCount)
	{
		// The key points into the Python string held by the argument tuple, so it is valid for the
		// length of this call, which covers the lookup in locPrintLocalised.
		const char* key = nullptr;
		s32 values[2] = {};
		f32 x = 0.0f;
		f32 y = 0.0f;
		s32 color = 0;
		s32 alpha = 255;
		// Counts 0 and 1 share a format because PrintTextLoc also takes an integer in second
		// place. For count 2, ("key", 3, 7, 0.1, 0.2, 0xFFFFFF) fills values with 3 and 7 and
		// leaves alpha at 255. The order of the addresses has to match the format letter by
		// letter, since the compiler does not check it.
		const bool parsedFlag = aCount == 2 ? PyArg_ParseTuple(anArguments, "siiffi|i", &key, &values[0], &values[1], &x, &y, &color, &alpha)
											 : PyArg_ParseTuple(anArguments, "siffi|i", &key, &values[0], &x, &y, &color, &alpha);
		if (!parsedFlag)
			return nullptr;
		return locPrintLocalised(key, aCount, values[0], values[1], x, y, color, alpha);
	}

	PyObject* PrintTextLoc(PyObject*, PyObject* anArguments) { return locPrintLocalisedCall(anArguments, 0); }
	PyObject* PrintTextLocCatInt(PyObject*, PyObject* anArguments) { return locPrintLocalisedCall(anArguments, 1); }
	PyObject* PrintTextLocCatIntInt(PyObject*, PyObject* anArguments) { return locPrintLocalisedCall(anArguments, 2); }

	PyObject* Write(PyObject*, PyObject* anArguments)
	{
		const char* text = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s:py_write", &text))
			return nullptr;
		// Python's print() passes the line end as a write of its own, and this test drops it. It
		// looks at the first character only, so a longer text that begins with a newline is
		// dropped too; an empty text goes through.
		if (text[0] != '\n')
			PL3D_ConsolePrintf("%.*s", locConsoleWidth, text);
		Py_RETURN_TRUE;
	}

	// Python calls flush on an output object, for example for print(..., flush=True), so the name
	// has to exist even though Write holds nothing back.
	PyObject* Flush(PyObject*, PyObject*) { Py_RETURN_NONE; }

	PyObject* ActivateGuiHandler(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		// True is returned without a view or a manager as well, and the result of the activation
		// is discarded, so a script learns nothing about whether a screen opened.
		if (QG_Manager* manager = view ? view->GetGuiManager() : nullptr)
			(void)manager->ActivateGui(s32(QC_HashString(name)), 0);
		Py_RETURN_TRUE;
	}

	PyObject* FlashWidget(PyObject*, PyObject* anArguments)
	{
		const char* handler = nullptr;
		const char* widget = nullptr;
		f32 duration = 0.0f;
		u32 color = locDefaultFlashColor;
		// "I" takes the colour as unsigned without an overflow check, so a full word such as
		// 0xFFFF0000 is accepted where "i" would raise.
		if (!PyArg_ParseTuple(anArguments, "ssf|I", &handler, &widget, &duration, &color))
			return nullptr;
		// The script names the handler first and the widget second, but FlashWidgetAny takes the
		// widget first. Both are plain texts, so a mix-up would compile.
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->FlashWidgetAny(widget, handler, duration, color);
		Py_RETURN_TRUE;
	}

	// The order palette's or the reinforcement menu's button of the name's
	// hash; a name that names no entry flashes nothing.
	PyObject* locFlashMenu(PyObject* anArguments, bool anOrderFlag)
	{
		const char* name = nullptr;
		f32 duration = 0.0f;
		u32 color = locDefaultFlashColor;
		if (!PyArg_ParseTuple(anArguments, "sf|I", &name, &duration, &color))
			return nullptr;
		if (PLP_Player* view = PLP_Player::GetCurrent())
		{
			// One name means different things in the two menus; the flag alone decides which one
			// looks up the hash.
			if (anOrderFlag)
				(void)view->FlashOrderPaletteButton(QC_HashString(name), duration, color);
			else
				(void)view->FlashReinforcementButton(QC_HashString(name), duration, color);
		}
		Py_RETURN_TRUE;
	}

	PyObject* FlashOrderPaletteButton(PyObject*, PyObject* anArguments) { return locFlashMenu(anArguments, true); }
	PyObject* FlashReinforcementButton(PyObject*, PyObject* anArguments) { return locFlashMenu(anArguments, false); }

	// The view's tutorial screen (null without a view or before its
	// screens are made).
	TVNP_TutorialHelperHandler* locTutorial()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		return view ? view->GetTutorialHelper() : nullptr;
	}

	PyObject* ShowTutorialHelper(PyObject*, PyObject* anArguments)
	{
		s32 index = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &index))
			return nullptr;
		// Without a tutorial screen the call does nothing and still returns True, so the same
		// script runs where no screens exist. The other two tutorial screen functions keep this
		// rule.
		if (TVNP_TutorialHelperHandler* tutorial = locTutorial())
			tutorial->ShowElement(index);
		Py_RETURN_TRUE;
	}

	PyObject* SetTutorialMessage(PyObject*, PyObject* anArguments)
	{
		const char* key = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &key))
			return nullptr;
		if (TVNP_TutorialHelperHandler* tutorial = locTutorial())
			tutorial->SetMessage(key);
		Py_RETURN_TRUE;
	}

	PyObject* HideAllTutorialHelpers(PyObject*, PyObject*)
	{
		if (TVNP_TutorialHelperHandler* tutorial = locTutorial())
			tutorial->HideAll();
		Py_RETURN_TRUE;
	}

	// The mission's full-screen tip of that name opens.
	PyObject* ShowTipText(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->ShowFullscreenTip(name);
		Py_RETURN_TRUE;
	}

	// Functions that only check their arguments.
	PyObject* locTrue(PyObject*, PyObject*) { Py_RETURN_TRUE; }

	// The view's strategic map enters its drop-zone choice (nothing without
	// a view or a map).
	PyObject* ChooseDropZone(PyObject*, PyObject*)
	{
		if (PLP_Player* view = PLP_Player::GetCurrent())
			PLP_MegaMapChooseDropZone(view->GetMegaMap(), false);
		Py_RETURN_TRUE;
	}
	PyObject* locNoText(PyObject*, PyObject*) { Py_RETURN_NONE; }

	// All four addresses are passed whatever the format says, and the format decides how many are
	// filled: "ss" sets a and b and ignores the rest. A format may therefore hold at most four "s"
	// and no other conversion.
	PyObject* locParseTexts(PyObject* anArguments, const char* aFormat)
	{
		const char* a = nullptr;
		const char* b = nullptr;
		const char* c = nullptr;
		const char* d = nullptr;
		if (!PyArg_ParseTuple(anArguments, aFormat, &a, &b, &c, &d))
			return nullptr;
		Py_RETURN_TRUE;
	}
	PyObject* OneText(PyObject*, PyObject* anArguments) { return locParseTexts(anArguments, "s"); }

	// Outside single player the game-events screen shows the text for 10
	// seconds.
	PyObject* PostScreenMessage(PyObject*, PyObject* anArguments)
	{
		const char* text = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &text))
			return nullptr;
		PLP_Player* view = PLP_Player::GetCurrent();
		// In single player the text is dropped and the result is still True.
		if (view && view->IsMultiplayer())
		{
			QC_Str<char16_t> line;
			// The "s" conversion yields UTF-8 while the event takes 16-bit text. The converted
			// line is a local and stays alive until PostGameEvent has returned.
			QC_Utf8ToWide(line, text);
			view->PostGameEvent(line.GetText(), 10.0f);
		}
		Py_RETURN_TRUE;
	}
	PyObject* TwoTexts(PyObject*, PyObject* anArguments) { return locParseTexts(anArguments, "ss"); }

	PyObject* ShowMessageBox(PyObject*, PyObject* anArguments)
	{
		const char* texts[4] = {};
		s32 kind = 0;
		f32 time = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "ssssi|f", &texts[0], &texts[1], &texts[2], &texts[3], &kind, &time))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* TutorialObjective(PyObject*, PyObject* anArguments)
	{
		const char* a = nullptr;
		const char* b = nullptr;
		s32 n = 0;
		s32 m = 0;
		f32 position[3] = {};
		// "O&" consumes two addresses, the converter and the place it writes to. Position gets
		// room for three floats, so a shorter array would be overrun. A wrong value raises, which
		// lets a script's mistakes show up although the values are not used further.
		if (!PyArg_ParseTuple(anArguments, "ssiiO&", &a, &b, &n, &m, &TVNP_PythonModules::Position, position))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* TutorialAddObjectiveMarker(PyObject*, PyObject* anArguments)
	{
		const char* a = nullptr;
		const char* b = nullptr;
		s32 n = 0;
		f32 position[3] = {};
		if (!PyArg_ParseTuple(anArguments, "ssiO&", &a, &b, &n, &TVNP_PythonModules::Position, position))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* TutorialGroundMarker(PyObject*, PyObject* anArguments)
	{
		const char* a = nullptr;
		f32 from[3] = {};
		f32 to[3] = {};
		s32 n = -1;
		// The optional integer comes last, after two converter pairs; when it is absent n stays
		// -1.
		if (!PyArg_ParseTuple(anArguments, "sO&O&|i", &a, &TVNP_PythonModules::Position, from, &TVNP_PythonModules::Position, to, &n))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* QuickSave(PyObject*, PyObject* anArguments)
	{
		s32 a = 0;
		s32 b = 0;
		if (!PyArg_ParseTuple(anArguments, "ii", &a, &b))
			return nullptr;
		Py_RETURN_TRUE;
	}

	// The objective of the id among the first kind's, then the second's; a
	// missing one raises (the browser shows the view's objectives).
	PyObject* SetActiveObjectiveInBrowser(PyObject*, PyObject* anArguments)
	{
		s32 id = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &id))
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLP_Objectives* objectives = view ? &view->GetObjectives() : nullptr;
		// The null test must come first, since the lookups go through the pointer. An id is
		// missing only if neither kind 0 nor kind 1 has it, and having no view raises the same
		// ValueError. The cast turns -1 into 4294967295 for the lookup, while the message prints
		// the signed id.
		if (!objectives || (!objectives->FindObjective(u32(id), 0) && !objectives->FindObjective(u32(id), 1)))
		{
			PyErr_Format(PyExc_ValueError, "No objective %d in the objective browser", id);
			return nullptr;
		}
		Py_RETURN_TRUE;
	}
}

// Python reads rows up to the all-null one, so new rows go before it. The names write and flush
// are the ones Python looks for on an output object and must stay as they are. The rows documented
// as "Nothing." keep old calls valid; locTrue and locNoText ignore whatever they are given, while
// the others still check types. ChooseDropZone is METH_NOARGS, so Python itself rejects any
// argument to it.
PyMethodDef TVNP_PythonModules::ourTextFunctions[] = {
	{"write", Write, METH_VARARGS, "Prints on the in-game console."},
	{"flush", Flush, METH_VARARGS, "Nothing to flush."},
	{"PrintText", PrintText, METH_VARARGS, "PrintText(text, x, y, colour[, alpha])"},
	{"PrintTextBig", PrintTextBig, METH_VARARGS, "PrintTextBig(text, x, y, colour[, alpha])"},
	{"PrintTextLoc", PrintTextLoc, METH_VARARGS, "PrintTextLoc(key, unused, x, y, colour[, alpha])"},
	{"PrintTextLocCatInt", PrintTextLocCatInt, METH_VARARGS, "PrintTextLocCatInt(key, n, x, y, colour[, alpha])"},
	{"PrintTextLocCatIntInt", PrintTextLocCatIntInt, METH_VARARGS, "PrintTextLocCatIntInt(key, n, m, x, y, colour[, alpha])"},
	{"PostScreenMessage", PostScreenMessage, METH_VARARGS, "PostScreenMessage(text)"},
	{"ShowMessageBox", ShowMessageBox, METH_VARARGS, "ShowMessageBox(four texts, kind[, time])"},
	{"ShowTipText", ShowTipText, METH_VARARGS, "ShowTipText(tip name)"},
	{"ActivateGuiHandler", ActivateGuiHandler, METH_VARARGS, "ActivateGuiHandler(GUI name)"},
	{"FlashWidget", FlashWidget, METH_VARARGS, "FlashWidget(handler, widget, duration[, colour])"},
	{"FlashOrderPaletteButton", FlashOrderPaletteButton, METH_VARARGS, "FlashOrderPaletteButton(order, duration[, colour])"},
	{"FlashReinforcementButton", FlashReinforcementButton, METH_VARARGS, "FlashReinforcementButton(reinforcement, duration[, colour])"},
	{"ChooseDropZone", ChooseDropZone, METH_NOARGS, "Enters the drop-zone choice on the strategic map."},
	{"SetActiveObjectiveInBrowser", SetActiveObjectiveInBrowser, METH_VARARGS, "SetActiveObjectiveInBrowser(objective id)"},
	{"EnableAvailableTANotification", locNoText, METH_VARARGS, "Nothing."},
	{"ShowTutorialHelper", ShowTutorialHelper, METH_VARARGS, "ShowTutorialHelper(index 0-12)"},
	{"HideAllTutorialHelpers", HideAllTutorialHelpers, METH_VARARGS, "Hides the tutorial screen's widgets."},
	{"SetTutorialMessage", SetTutorialMessage, METH_VARARGS, "SetTutorialMessage(key)"},
	{"TutorialStart", locTrue, METH_VARARGS, "Nothing."},
	{"TutorialEnd", locTrue, METH_VARARGS, "Nothing."},
	{"TutorialInputEnable", locTrue, METH_VARARGS, "Nothing."},
	{"TutorialInputDisable", locTrue, METH_VARARGS, "Nothing."},
	{"TutorialMessageBox", TwoTexts, METH_VARARGS, "Nothing."},
	{"TutorialInfoMessage", TwoTexts, METH_VARARGS, "Nothing."},
	{"TutorialMessageBoxRemove", OneText, METH_VARARGS, "Nothing."},
	{"TutorialInfoMessageRemove", OneText, METH_VARARGS, "Nothing."},
	{"TutorialObjective", TutorialObjective, METH_VARARGS, "Nothing."},
	{"TutorialAddObjectiveMarker", TutorialAddObjectiveMarker, METH_VARARGS, "Nothing."},
	{"TutorialGroundMarker", TutorialGroundMarker, METH_VARARGS, "Nothing."},
	{"TutorialGroundMarkerRemove", locTrue, METH_VARARGS, "Nothing."},
	{"QuickSave", QuickSave, METH_VARARGS, "Nothing."},
	{nullptr, nullptr, 0, nullptr},
};
