// QG_Factory: the widget factory. It turns each GUI definition of a GUI file
// into a QG_Gui and each widget definition into a widget of the kind its data
// type names, through the creators registered under the name hash of each
// type name. It also places widgets for the screen's aspect ratio: GUI files
// are authored for 1024 x 768 (4:3), and on other screens a widget's
// horizontal placement follows its aspect mode (stretched, centred, or kept
// at the left or right edge with its 4:3 proportions).
//
// GUI file layout (compiled data, member paths as read):
//   myGuiFile.mySkinFile     text   skin file of the drawer (first load)
//   myGuiFile.myGuis         list   the GUI definitions; element name = key
//   myGuiFile.myContextMenu  node   myPrefab, mySelPrefab, myFont (optional)
//   GUI definition: myName (text), myWidgets (list, required, at most
//   QG_Manager::MAX_WIDGETS_PER_GUI), myAnimationScript (text, optional)
//   widget definition: a node whose type names the kind and whose name hash
//   is the widget id; its members are QG_WidgetDefinition's; elements of type
//   "PLP_RefGroup" are skipped.
//
// The factory owns its creators. Main thread, under the GUI lock.
#pragma once

#include "QC_HashMap.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_WidgetDefinition.h"

#include <new>

class Ice;
class QG_Gui;
class QG_Manager;
class QG_Widget;

class QG_Factory
{
public:
	// The creator of one widget kind.
	class FactoryBase
	{
	public:
		explicit FactoryBase(const char* aTypeName) : myTypeName(aTypeName) {}
		virtual ~FactoryBase() {}
		// Null when the widget cannot be made.
		virtual QG_Widget* Create(const QG_WidgetDefinition& aDefinition) = 0;
		QC_Str<char> myTypeName;
	};

	// Makes a T with the definition's id and GUI, then sets it up from the
	// definition; a failed set-up deletes it and gives null.
	template <typename T>
	class FactoryT : public FactoryBase
	{
	public:
		explicit FactoryT(const char* aTypeName) : FactoryBase(aTypeName) {}
		QG_Widget* Create(const QG_WidgetDefinition& aDefinition) override
		{
			T* widget = new (std::nothrow) T(aDefinition.myId, aDefinition.myGui);
			if (widget && !widget->Setup(aDefinition))
			{
				delete widget;
				widget = nullptr;
			}
			return widget;
		}
	};

	QG_Factory();
	// Deletes every creator.
	~QG_Factory();
	QG_Factory(const QG_Factory&) = delete;
	QG_Factory& operator=(const QG_Factory&) = delete;

	// Stores the creator (owned) under the type name's hash; a name registered
	// again has its creator replaced.
	void RegisterKind(const char* aTypeName, FactoryBase* aCreator);
	template <typename T>
	void RegisterKind(const char* aTypeName)
	{
		RegisterKind(aTypeName, new FactoryT<T>(aTypeName));
	}
	// The framework's thirteen kinds: "PLP_Plate" (a plain widget),
	// "PLP_Button", "PLP_CheckBox", "PLP_TextLabel", "PLP_TextList",
	// "QG_OptionList", "PLP_ComboBox", "PLP_ProgressBar", "PLP_Slider",
	// "PLP_MultiColumnTextList", "PLP_Model", "PLP_Video" and "PLP_TextInput".
	void RegisterDefaultKinds();
	// The creator of a type hash, or null.
	FactoryBase* FindKind(u32 aTypeHash);

	// A GUI from its definition, or (reloading) the existing GUI refreshed.
	// Null, logged, when the definition cannot be built.
	static QG_Gui* CreateGui(QG_Factory& aFactory, const Ice* aGuiDefinition, const Ice* aContextMenuDefinition,
		bool aReloadFlag, QG_Manager* aManager);
	static QG_Widget* CreateWidget(QG_Factory& aFactory, QG_Gui* aGui, const Ice* aWidgetDefinition,
		bool aReloadFlag);

	// Reads every member of a widget definition node into aDefinition (the
	// first of a repeated member counts; unknown names are ignored).
	static void ReadDefinition(const Ice* aNode, QG_WidgetDefinition& aDefinition);
	// For "myStatus", "myStyle" and "myAspect": stores and returns the value
	// by rule. -1 for any other member (left to the caller).
	static s32 ReadAttribute(const Ice* aMember, QG_WidgetDefinition& aDefinition);

	// Horizontal placement in authoring units for the recorded aspect.
	static f32 PlaceX(s32 anAspectMode, f32 anX);
	static f32 ScaleWidth(f32 aWidth);
	// Records the renderer's current aspect ratio (4/3 until first recorded).
	static void RecordAspect();
	static f32 GetRecordedAspect() { return ourRecordedAspect; }
	// The current aspect ratio differs from the recorded one by more than 0.01.
	static bool AspectChanged();

private:
	// 1024 / (A x 768): 1 on a 4:3 screen.
	static f32 PrivAspectFactor();
	static void PrivCorrectForAspect(u32 aTypeHash, QG_WidgetDefinition& aDefinition);

	QC_HashMap<u32, FactoryBase*> myKinds;
	static f32 ourRecordedAspect;
};
