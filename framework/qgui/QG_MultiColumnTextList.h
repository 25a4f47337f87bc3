// QG_MultiColumnTextList ("PLP_MultiColumnTextList"): a table on the text
// list. Each item is a row whose cells are separated by a backslash; the
// columns, their titles and width shares come from the GUI file ("myColumns":
// title;percent;title;percent;...). An optional title bar holds one button per
// column: a click sorts the rows by that column, a second click on the same
// title reverses the order, and the selection follows its row. Cells are
// text (aligned, cut with "..."), numbers, or images: a texture file or a
// skin prefab named by the cell. Cell texts may come from the network, so an
// image cell names a file only as a relative name under the GUI folders.
#pragma once

#include "QG_TextList.h"

#include <vector>

class QG_Button;

class QG_MultiColumnTextList : public QG_TextList
{
public:
	enum : s32
	{
		COLUMN_TEXT = 0,
		COLUMN_NUMBER = 1,
		COLUMN_TEXTURE = 2,
		COLUMN_PREFAB = 3,
		ALIGN_LEFT = 0,
		ALIGN_LEFT_MARGIN = 1,
		ALIGN_CENTRE = 2,
		ALIGN_RIGHT_MARGIN = 3,
		ALIGN_RIGHT = 4,
	};

	struct Column
	{
		~Column();
		QC_Str<char16_t> myTitle;
		QG_Button* myTitleButton = nullptr; // owned; null without a title bar
		f32 myShare = 0.0f;
		f32 myColumnWidth = 0.0f; // 1024 units
		f32 myScreenWidth = 0.0f;
		f32 myTitleWidth = 0.0f;
		s32 myType = COLUMN_TEXT;
		s32 myAlign = ALIGN_LEFT_MARGIN;
	};

	QG_MultiColumnTextList(s32 anId, QG_Gui* aGui);
	~QG_MultiColumnTextList() override;

	// The text list's Init, the title bar and the columns of "myColumns".
	bool Init(const QG_WidgetDefinition& aDefinition);
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	void SetupInitialColumnsFromZadiv(const char16_t* aColumns);
	bool AddColumn(const char16_t* aTitle, f32 aPercent);
	void SetColumnType(s32 aColumn, s32 aType, s32 anAlign);
	s32 GetColumnCount() const { return s32(myColumns.size()); }
	const Column* GetColumn(s32 anIndex) const;
	// The cell of a row; false (and empty) when the row lacks the column.
	bool GetColumnText(const char16_t* aRow, s32 aColumn, QC_Str<char16_t>& aTextOut) const;
	bool GetSelectedSecondColumn(QC_Str<char16_t>& aTextOut) const;
	void SortByColumn(s32 aColumn, bool aDescendingFlag);
	void LayoutColumns();
	// The cell of an image column as the file name it may load: only a
	// relative name under "gui/" or "data/gui/" with no "..", no drive, no
	// backslash-rooted or absolute path; false otherwise.
	static bool IsAcceptedImageName(const char* aName);

	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	bool OnContextMenu(QG_Event& anEvent) override;
	bool IsInside(QG_Device* aDevice) override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	void Draw() override;
	void DrawLines(bool anIconsFlag) override;
	s32 GetNumLines(s32 anItem, bool aWithScrollBarFlag) override;
	s32 CompareItems(const char16_t* aFirst, const char16_t* aSecond) override;

	std::vector<Column*> myColumns; // owned
	QC_Str<char> myTitleFontName;
	QC_Str<char> myTitleUpPrefab;
	QC_Str<char> myTitleInsidePrefab;
	QC_Str<char> myTitleDownPrefab;
	f32 myTitleBarHeight = 0.0f; // 768 units
	s32 mySortColumn = -1;
	f32 myRectX = 0.0f;
	f32 myRectY = 0.0f;
	f32 myRectWidth = 0.0f;
	f32 myRectHeight = 0.0f;
	f32 myTitleBarOffset = 0.0f;
	char16_t mySeparator = u'\\';
	s32 myTitleAlign = 1;
	bool myDescendingFlag = false;
	// The column under the pointer at the last context menu.
	s32 myMenuColumn = -1;

private:
	void PrivReadRect(const QG_WidgetDefinition& aDefinition);
	void PrivDrawCell(const QC_Str<char16_t>& aCell, const Column& aColumn, f32 anX, f32 aY, f32 aRowHeight,
		u32 aColour);
};
