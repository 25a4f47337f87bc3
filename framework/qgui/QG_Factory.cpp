/*
 * Builds a GUI with its widgets from a parsed definition tree, or reloads an existing one in
 * place. CreateGui walks the widget nodes; for each one it builds, CreateWidget fills a definition
 * through a table of member readers, corrects the horizontal measures for the screen's aspect and
 * hands the result to the creator registered under the type name's hash. The aspect used is kept
 * in a static, which later calls of PlaceX, ScaleWidth and AspectChanged read. When a widget
 * fails, a new GUI is deleted, while a reloaded one remains with the changes made so far.
 */
#include "QG_Factory.h"

#include "Ice.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_MultiColumnTextList.h"
#include "QG_OptionList.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Model.h"
#include "QG_ProgressBar.h"
#include "QG_Slider.h"
#include "QG_TextLabel.h"
#include "QG_Video.h"
#include "QG_Widget.h"
#include "QR_Render.h"

#include <cmath>
#include <cstring>

f32 QG_Factory::ourRecordedAspect = 4.0f / 3.0f;

namespace
{
	constexpr f32 THIRD_OF_SCREEN = 341.3333f;

	// Null becomes an empty text, so the readers can look at the first character or compare
	// without a check.
	const char* ValueText(const Ice* aMember)
	{
		const char* text = Ice::GetValue(aMember);
		return text ? text : "";
	}

	void ReadValue(bool& aField, const Ice* aMember) { aField = Ice::GetValueBool(aMember); }
	void ReadValue(QC_Str<char>& aField, const Ice* aMember) { aField = ValueText(aMember); }
	void ReadValue(QC_Str<char16_t>& aField, const Ice* aMember) { aField = Ice::GetValueLocString(aMember); }
	void ReadValue(s32& aField, const Ice* aMember) { aField = Ice::GetValueInt(aMember); }
	void ReadValue(f32& aField, const Ice* aMember) { aField = Ice::GetValueFloat(aMember); }
	void ReadValue(u32& aField, const Ice* aMember) { aField = u32(Ice::GetValueInt(aMember)); }

	typedef void (*MemberReader)(QG_WidgetDefinition& aDefinition, const Ice* aMember);

	struct MemberEntry
	{
		const char* myName;
		MemberReader myReader;
	};

// The overloads of ReadValue pick the conversion from the field's type, so these kinds expand
// alike. Status, aspect and style go through ReadAttribute, because their text stands for a
// number. A new kind in the member list needs a macro of this name pattern.
#define QG_KIND_READ_FLAG(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_TEXT(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_LOCTEXT(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_INT(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_NUMBER(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_COLOR(aName) ReadValue(aDefinition.aName, aMember)
#define QG_KIND_READ_STATUS(aName) (void)QG_Factory::ReadAttribute(aMember, aDefinition)
#define QG_KIND_READ_ASPECT(aName) (void)QG_Factory::ReadAttribute(aMember, aDefinition)
#define QG_KIND_READ_STYLE(aName) (void)QG_Factory::ReadAttribute(aMember, aDefinition)
#define QG_MEMBER_ENTRY(aKind, aName) \
	{#aName, [](QG_WidgetDefinition& aDefinition, const Ice* aMember) { QG_KIND_READ_##aKind(aName); }},

	const MemberEntry ourMembers[] = {
		QG_MEMBER_ENTRY(FLAG, myIsEditableFlag)
		QG_WIDGET_DEFINITION_MEMBERS(QG_MEMBER_ENTRY)
	};
	constexpr s32 MEMBER_COUNT = s32(sizeof(ourMembers) / sizeof(ourMembers[0]));

	// The member's index in ourMembers, or -1.
	s32 FindMember(u32 aNameHash)
	{
		// The name hashes are computed at the first call and kept in the order of ourMembers, so
		// an index found here is valid in both tables.
		static u32 ourHashes[MEMBER_COUNT];
		static bool ourHashedFlag = false;
		if (!ourHashedFlag)
		{
			for (s32 i = 0; i < MEMBER_COUNT; ++i)
				ourHashes[i] = QC_HashString(ourMembers[i].myName);
			ourHashedFlag = true;
		}
		for (s32 i = 0; i < MEMBER_COUNT; ++i)
			if (ourHashes[i] == aNameHash)
				return i;
		return -1;
	}
}

QG_Factory::QG_Factory() : myKinds(31) {}

QG_Factory::~QG_Factory()
{
	for (u32 slot = 0; slot < myKinds.GetSize(); ++slot)
		if (myKinds.IsUsed(slot))
			delete myKinds.GetValue(slot);
	myKinds.Clear();
}

void QG_Factory::RegisterKind(const char* aTypeName, FactoryBase* aCreator)
{
	FactoryBase*& stored = myKinds[QC_HashString(aTypeName)];
	// The factory owns its creators: a replaced one is deleted, but registering the same pointer
	// again must not delete it, or the table would keep a dangling pointer.
	if (stored != aCreator)
		delete stored;
	stored = aCreator;
}

void QG_Factory::RegisterDefaultKinds()
{
	RegisterKind<QG_Widget>("PLP_Plate");
	RegisterKind<QG_Button>("PLP_Button");
	RegisterKind<QG_CheckBox>("PLP_CheckBox");
	RegisterKind<QG_TextLabel>("PLP_TextLabel");
	RegisterKind<QG_TextList>("PLP_TextList");
	RegisterKind<QG_OptionList>("QG_OptionList");
	RegisterKind<QG_ComboBox>("PLP_ComboBox");
	RegisterKind<QG_ProgressBar>("PLP_ProgressBar");
	RegisterKind<QG_Slider>("PLP_Slider");
	RegisterKind<QG_MultiColumnTextList>("PLP_MultiColumnTextList");
	RegisterKind<QG_Model>("PLP_Model");
	RegisterKind<QG_Video>("PLP_Video");
	RegisterKind<QG_TextInput>("PLP_TextInput");
}

QG_Factory::FactoryBase* QG_Factory::FindKind(u32 aTypeHash)
{
	FactoryBase* creator = nullptr;
	return myKinds.Find(aTypeHash, creator) ? creator : nullptr;
}

s32 QG_Factory::ReadAttribute(const Ice* aMember, QG_WidgetDefinition& aDefinition)
{
	static const u32 ourStatusHash = QC_HashString("myStatus");
	static const u32 ourStyleHash = QC_HashString("myStyle");
	static const u32 ourAspectHash = QC_HashString("myAspect");
	const u32 name = Ice::GetName(aMember);
	const char* text = ValueText(aMember);
	if (name == ourStatusHash)
	{
		// Only the first letter counts: "E" gives 0, "D" gives 1, and anything else, an empty text
		// included, gives 2.
		aDefinition.myStatus = text[0] == 'E' ? 0 : (text[0] == 'D' ? 1 : 2);
		return aDefinition.myStatus;
	}
	if (name == ourStyleHash)
	{
		aDefinition.myStyle = std::strcmp(text, "InputList") == 0 ? 1 : 0;
		return aDefinition.myStyle;
	}
	if (name == ourAspectHash)
	{
		const char first = text[0];
		// Here too the first letter decides, and an unknown or empty text falls through to the
		// right-hand mode.
		aDefinition.myAspect = first == 'S' ? QG_WidgetDefinition::ASPECT_STRETCH
			: first == 'C'                  ? QG_WidgetDefinition::ASPECT_CENTRE
			: first == 'L'                  ? QG_WidgetDefinition::ASPECT_LEFT
											: QG_WidgetDefinition::ASPECT_RIGHT;
		return aDefinition.myAspect;
	}
	return -1;
}

void QG_Factory::ReadDefinition(const Ice* aNode, QG_WidgetDefinition& aDefinition)
{
	bool readFlags[MEMBER_COUNT] = {};
	const u32 count = Ice::GetNumMembers(aNode, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* member = Ice::GetMemberAtIndex(aNode, i);
		const s32 index = FindMember(Ice::GetName(member));
		// Unknown members are skipped silently, and of a member given twice the first one wins.
		if (index < 0 || readFlags[index])
			continue;
		readFlags[index] = true;
		ourMembers[index].myReader(aDefinition, member);
	}
}

f32 QG_Factory::PrivAspectFactor()
{
	// The factor by which a width in the 1024 by 768 layout shrinks to keep its shape on the
	// recorded aspect: 1 at 4:3, and 1024 / (1.7778 * 768) = 0.75 at 16:9.
	return 1024.0f / (ourRecordedAspect * 768.0f);
}

f32 QG_Factory::PlaceX(s32 anAspectMode, f32 anX)
{
	const f32 b = PrivAspectFactor();
	// From an aspect of 3 on, the left and right modes keep to the middle third of the screen,
	// unless the command line switches that off.
	const bool middleScreenFlag = ourRecordedAspect >= 3.0f && !QC_CommandLine::IsPresent("dontcentergui");
	switch (anAspectMode)
	{
	case QG_WidgetDefinition::ASPECT_STRETCH:
		return anX;
	case QG_WidgetDefinition::ASPECT_CENTRE:
		// The unused width is split evenly: at 16:9 it is 256, so x = 0 moves to 128 while x = 512
		// stays at 512.
		return (1024.0f - 1024.0f * b) / 2.0f + b * anX;
	case QG_WidgetDefinition::ASPECT_RIGHT:
		if (middleScreenFlag)
			return b * anX + (1024.0f - 1024.0f * b) - THIRD_OF_SCREEN;
		return 1024.0f - 1024.0f * b + b * anX;
	default:
		return middleScreenFlag ? b * anX + THIRD_OF_SCREEN : b * anX;
	}
}

f32 QG_Factory::ScaleWidth(f32 aWidth)
{
	return PrivAspectFactor() * aWidth;
}

void QG_Factory::RecordAspect()
{
	ourRecordedAspect = QR_Render::GetAspectRatio();
}

bool QG_Factory::AspectChanged()
{
	// The tolerance ignores rounding differences, while a change from 4:3 to 16:10 (1.33 to 1.6)
	// is noticed.
	return std::fabs(QR_Render::GetAspectRatio() - ourRecordedAspect) > 0.01f;
}

void QG_Factory::PrivCorrectForAspect(u32 aTypeHash, QG_WidgetDefinition& aDefinition)
{
	static const u32 ourCheckBoxHash = QC_HashString("PLP_CheckBox");
	const f32 k = PrivAspectFactor();
	aDefinition.myXPos = PlaceX(aDefinition.myAspect, aDefinition.myXPos);
	// A check box is narrowed even in the stretch mode, where other widgets keep their width.
	if (aTypeHash == ourCheckBoxHash || aDefinition.myAspect != QG_WidgetDefinition::ASPECT_STRETCH)
		aDefinition.myWidth = ScaleWidth(aDefinition.myWidth);
	// The offset is a whole number, so the scaled value is cut: 10 at a factor of 0.75 gives 7.
	aDefinition.myTextOffset = s32(f32(aDefinition.myTextOffset) * k);
	aDefinition.myScrollBarWidth *= k;
	aDefinition.myCheckBoxWidth *= k;
	aDefinition.myItemWidth *= k;
	aDefinition.myTitleBarOffset *= k;
}

QG_Gui* QG_Factory::CreateGui(QG_Factory& aFactory, const Ice* aGuiDefinition, const Ice* aContextMenuDefinition,
	bool aReloadFlag, QG_Manager* aManager)
{
	const Ice* widgets = Ice::GetMember(aGuiDefinition, "myWidgets", Ice::FAIL_SILENT);
	if (!widgets)
	{
		QC_LOG("Couldn't find member 'myWidgets'");
		return nullptr;
	}
	const char* name = Ice::GetMemberValue(aGuiDefinition, "myName", Ice::FAIL_SILENT);
	if (!name)
		name = "";
	const u32 widgetCount = Ice::GetNumMembers(widgets, true);
	// The count is checked before a GUI is made, so a refusal has nothing to clean up.
	if (widgetCount > u32(QG_Manager::MAX_WIDGETS_PER_GUI))
	{
		QC_ERROR("GUI '%s' refused: %u widget definitions, at most %d", name, widgetCount,
			s32(QG_Manager::MAX_WIDGETS_PER_GUI));
		return nullptr;
	}
	// A reload finds the GUI by the hash of its name, so a renamed definition finds none and
	// returns null.
	QG_Gui* gui = aReloadFlag ? aManager->GetGuiById(s32(QC_HashString(name)))
							  : QG_Gui::Create(name, aManager, s32(widgetCount));
	if (!gui)
		return nullptr;
	if (!aReloadFlag && aContextMenuDefinition)
		gui->SetContextMenuLook(Ice::GetMemberValue(aContextMenuDefinition, "myFont", Ice::FAIL_LOG),
			Ice::GetMemberValue(aContextMenuDefinition, "myPrefab", Ice::FAIL_LOG),
			Ice::GetMemberValue(aContextMenuDefinition, "mySelPrefab", Ice::FAIL_LOG));
	for (u32 i = 0; i < widgetCount; ++i)
	{
		const Ice* element = Ice::GetMemberAtIndex(widgets, i);
		if (Ice::IsType(element, "PLP_RefGroup"))
			continue;
		QG_Widget* widget = CreateWidget(aFactory, gui, element, aReloadFlag);
		if (!widget)
		{
			// Only a GUI made by this call may be deleted; on a reload it came from the manager.
			if (!aReloadFlag)
				delete gui;
			return nullptr;
		}
		if (!aReloadFlag && !gui->AddWidget(widget))
		{
			// A refused widget has not been taken over by the GUI, so it is deleted separately.
			delete widget;
			delete gui;
			return nullptr;
		}
	}
	const char* script = Ice::GetMemberValue(aGuiDefinition, "myAnimationScript", Ice::FAIL_SILENT);
	if (!aReloadFlag && script && script[0] && !gui->LoadAnimationScript(script))
	{
		delete gui;
		return nullptr;
	}
	return gui;
}

QG_Widget* QG_Factory::CreateWidget(QG_Factory& aFactory, QG_Gui* aGui, const Ice* aWidgetDefinition,
	bool aReloadFlag)
{
	QG_WidgetDefinition definition;
	definition.myGui = aGui;
	// The id is the hash of the node's name; a reload finds the existing widget by it, so the name
	// must stay the same.
	definition.myId = s32(Ice::GetName(aWidgetDefinition));
	ReadDefinition(aWidgetDefinition, definition);
	const u32 typeHash = Ice::GetType(aWidgetDefinition);
	// The aspect has to be recorded before the correction, which computes its factor from the
	// recorded value.
	RecordAspect();
	PrivCorrectForAspect(typeHash, definition);

	if (aReloadFlag)
	{
		// A reload never creates widgets: an id the GUI does not have falls through to the error
		// below, and CreateGui then stops the reload there.
		QG_Widget* widget = aGui->GetBaseWidgetById(definition.myId, false);
		if (widget)
		{
			(void)widget->Reload(definition);
			return widget;
		}
	}
	else if (FactoryBase* creator = aFactory.FindKind(typeHash))
	{
		QG_Widget* widget = creator->Create(definition);
		if (!widget)
			QC_ERROR("failed to create %s", creator->myTypeName.GetText());
		return widget;
	}
	QC_ERROR("unknown / unsupported widget type %d", s32(typeHash));
	return nullptr;
}
