// The expression language of model templates: a prefix notation of keywords
// with parenthesised arguments ("ST0(ADD(ST0,ETIME))"), parsed into a tree of
// QR_ExpFunc nodes that evaluate to floats and may read and write the 100
// shared registers ST0 to ST99 and the named variables of the engine ("TIME",
// "ETIME").
//
// Ownership: the caller of QR_ExpContext::Parse owns the tree and deletes its
// root (the destructor deletes the children). A tree keeps the addresses of
// the registers and variables it names: it must go before the context and
// before the variables it reads.
//
// Threads: the main thread; the context and the trees have no lock.
//
// Keywords (any letter case), "a".."d" the arguments in order:
//   SIN COS TAN ATAN SQR SQRT ABS NEG ROUND(a)   ROUND truncates toward zero
//   RND(a,b)  a + r * (b - a) * k, r = QC_Rand15(), k = 1/32767 as a float
//   MIN MAX ADD SUB MUL DIV(a,b)   MIN(a,b) = a when b > a, else b (MAX alike)
//   LIMIT(a,b,c)  b when b > a; else c when a > c; else a
//   IF(a,b[,c])  IFEQUAL IFNOTEQUAL IFBELOW IFABOVE(a,b,c[,d])  value 1 when
//                the branch taken is the first, else 0
//   DO(a,b)  b evaluated trunc(a) times; WHILE(a,b)  b while a is not 0
//   NULL(...)  every argument in order, 0; GETY  0
// Leaves: "ST<n>" a register, a token starting with a digit or "-" a
// constant (C locale), any other token a named variable; any leaf followed by
// "(" assigns its one argument to the variable and answers it.
//
// Parse errors, logged with the text: a register outside 0 to 99, a name the
// context does not know, an operation with fewer arguments than it reads,
// more than 255 arguments, nesting deeper than ourMaxDepth. Loops stop after
// ourMaxLoopCount passes of their body.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

enum QR_ExpVarType : s32
{
	QR_EXP_VAR_UNSET = -1,
	QR_EXP_VAR_FLOAT = 0,
	QR_EXP_VAR_DOUBLE = 1,
	QR_EXP_VAR_INT = 2,
	QR_EXP_VAR_BYTE = 3,
};

class QR_ExpFunc
{
public:
	QR_ExpFunc() = default;
	QR_ExpFunc(const QR_ExpFunc&) = delete;
	QR_ExpFunc& operator=(const QR_ExpFunc&) = delete;
	// Deletes every child, then the array.
	virtual ~QR_ExpFunc();
	virtual float Evaluate() = 0;

	// Appends a child (owned from now on). False, with the child deleted, when
	// the node already has 255.
	[[nodiscard]] bool AddChild(QR_ExpFunc* aChild);
	s32 GetChildCount() const { return myChildCount; }

	// How often a DO or WHILE runs its body at most per evaluation.
	static constexpr s32 ourMaxLoopCount = 65536;

protected:
	float PrivChild(s32 anIndex) { return myChildren[anIndex]->Evaluate(); }

	QR_ExpFunc** myChildren = nullptr;
	u8 myChildCount = 0;
};

class QR_ExpConstant : public QR_ExpFunc
{
public:
	explicit QR_ExpConstant(float aValue) : myValue(aValue) {}
	float Evaluate() override { return myValue; }

	float myValue;
};

// A register or a named variable: without a child its value as a float;
// with one child an assignment (float as is, double widened, int and byte
// truncated toward zero, the byte keeping the low 8 bits) answering the
// child's value.
class QR_ExpVar : public QR_ExpFunc
{
public:
	QR_ExpVar(QR_ExpVarType aType, void* anAddress) : myType(aType), myAddress(anAddress) {}
	float Evaluate() override;

	QR_ExpVarType myType = QR_EXP_VAR_UNSET;
	void* myAddress = nullptr;
};

class QR_ExpContext
{
public:
	static constexpr s32 ourRegisterCount = 100;
	// Nesting of argument lists the parser accepts.
	static constexpr s32 ourMaxDepth = 64;

	QR_ExpContext();
	QR_ExpContext(const QR_ExpContext&) = delete;
	QR_ExpContext& operator=(const QR_ExpContext&) = delete;

	// The process-wide context: Create makes it when there is none (the
	// renderer's initialisation), Destroy deletes it (also called when the
	// renderer is destroyed). Get is null outside the two.
	static QR_ExpContext* Create();
	static void Destroy();
	static QR_ExpContext* Get() { return ourContext; }

	// Parses one expression of the writable, NUL-terminated aText, which is
	// cut in place at the ends of its tokens, into a new tree in aResultOut.
	// Answers the position after the expression. On a parse error (logged)
	// aResultOut is null and the answer is null. A lone "OBJECT..." reference
	// gives no node: aResultOut null, the position after it.
	[[nodiscard]] char* Parse(char* aText, QR_ExpFunc*& aResultOut);

	// Appends a named variable (names compared ignoring case). Trees parsed
	// before do not see it. The address must outlive every tree that names it.
	void AddVariable(const char* aName, void* anAddress, QR_ExpVarType aType = QR_EXP_VAR_FLOAT);

	float myRegisters[ourRegisterCount];

private:
	struct Variable
	{
		QR_ExpVarType myType = QR_EXP_VAR_UNSET;
		void* myAddress = nullptr;
		std::string myName;
	};

	char* PrivParse(char* aText, QR_ExpFunc*& aResultOut, s32 aDepth);
	QR_ExpFunc* PrivMakeNode(const char* aToken, bool& anErrorFlag);
	QR_ExpFunc* PrivMakeLeaf(const char* aToken, bool& anErrorFlag);

	QC_GrowingArray<Variable> myVariables;
	static QR_ExpContext* ourContext;
};
