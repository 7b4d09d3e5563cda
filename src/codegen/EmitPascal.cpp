// The program in Free Pascal: Int64 for whole numbers, Extended (80 bits, as the engine's) for
// reals, tables as records indexed from 1, the procedures with value and var parameters.
#include <map>

#include "codegen/Emit.h"
#include "codegen/Prelude.h"
#include "platform/Platform.h"
#include "scheme/DataBlSch.h"

namespace codegen {

namespace {

// A table type: its piece of the prelude is written from one text for all four.
std::string TableCode(bool vector, bool whole) {
  // The four table types differ only in their type name, element type and element reader and
  // writer. These three names are spliced into one text for vectors and one for matrices.
  const std::string t = vector ? (whole ? "TIntVector" : "TRealVector")
                               : (whole ? "TIntMatrix" : "TRealMatrix");
  const std::string e = whole ? "Int64" : "Extended";
  const std::string read = whole ? "ReadInt" : "ReadReal";
  const std::string write = whole ? "WriteWhole" : "WriteReal";
  // The vector record keeps its name and length, set by Init, and stores its elements in a fixed
  // array[1..20]. Get and Put route every index through VectorIndex, which faults outside 1..Len.
  // The same text defines ReadTable, WriteElement, WriteTable and CheckLength as overloads for
  // this record type.
  if (vector)
    return R"(
type
  { A table of one dimension: its name, its elements 1..Len. }
  )" + t + R"( = record
    Name: string;
    Len: Int64;
    E: array[1..20] of )" + e + R"(;
    procedure Init(const AName: string; ALen: Int64);
    function Get(I: Int64): )" + e + R"(;
    procedure Put(I: Int64; V: )" + e + R"();
    property Items[I: Int64]: )" + e + R"( read Get write Put; default;
  end;

procedure )" + t + R"(.Init(const AName: string; ALen: Int64);
begin
  Name := AName;
  Len := ALen;
end;

function )" + t + R"(.Get(I: Int64): )" + e + R"(;
begin
  Result := E[VectorIndex(I, Len, Name)];
end;

procedure )" + t + R"(.Put(I: Int64; V: )" + e + R"();
begin
  E[VectorIndex(I, Len, Name)] := V;
end;

procedure ReadTable(var V: )" + t + R"();
var
  I: Int64;
begin
  for I := 1 to V.Len do
    V[I] := )" + read + R"(;
end;

procedure WriteElement(const V: )" + t + R"(; I: Int64);
begin
  )" + write + R"((V.Name + '[' + IntToStr(I) + ']', V[I]);
end;

procedure WriteTable(const V: )" + t + R"();
var
  I: Int64;
begin
  for I := 1 to V.Len do
    WriteElement(V, I);
end;

{ A table given to a procedure is as long as the procedure's header says. }
procedure CheckLength(const V: )" + t + R"(; N: Int64);
begin
  if V.Len <> N then
    Fault('Ошибка !'#10#10'Не совпадают длины формального'#10'и фактического параметров-векторов.');
end;
)";
  // The matrix record stores a fixed array[1..10, 1..10]. Get and Put check the row against Rows
  // with MatrixRow and the column against Cols with MatrixColumn, each fault naming both bounds.
  // Reading and writing run row after row, with the overloads taking the matrix type.
  return R"(
type
  { A table of two dimensions: its name, rows 1..Rows, columns 1..Cols. }
  )" + t + R"( = record
    Name: string;
    Rows, Cols: Int64;
    E: array[1..10, 1..10] of )" + e + R"(;
    procedure Init(const AName: string; ARows, ACols: Int64);
    function Get(I, J: Int64): )" + e + R"(;
    procedure Put(I, J: Int64; V: )" + e + R"();
    property Items[I, J: Int64]: )" + e + R"( read Get write Put; default;
  end;

procedure )" + t + R"(.Init(const AName: string; ARows, ACols: Int64);
begin
  Name := AName;
  Rows := ARows;
  Cols := ACols;
end;

function )" + t + R"(.Get(I, J: Int64): )" + e + R"(;
begin
  Result := E[MatrixRow(I, Rows, Cols, Name), MatrixColumn(J, Rows, Cols, Name)];
end;

procedure )" + t + R"(.Put(I, J: Int64; V: )" + e + R"();
begin
  E[MatrixRow(I, Rows, Cols, Name), MatrixColumn(J, Rows, Cols, Name)] := V;
end;

procedure ReadTable(var M: )" + t + R"();
var
  I, J: Int64;
begin
  for I := 1 to M.Rows do
    for J := 1 to M.Cols do
      M[I, J] := )" + read + R"(;
end;

procedure WriteElement(const M: )" + t + R"(; I, J: Int64);
begin
  )" + write + R"((M.Name + '[' + IntToStr(I) + ',' + IntToStr(J) + ']', M[I, J]);
end;

procedure WriteTable(const M: )" + t + R"();
var
  I, J: Int64;
begin
  for I := 1 to M.Rows do
    for J := 1 to M.Cols do
      WriteElement(M, I, J);
end;

{ A matrix given to a procedure has the rows and columns the procedure's header says. }
procedure CheckSize(const M: )" + t + R"(; N, K: Int64);
begin
  if M.Rows <> N then
    Fault('Ошибка !'#10#10'Не совпадает число строк формального'#10'и фактического параметров-матриц.');
  if M.Cols <> K then
    Fault('Ошибка !'#10#10'Не совпадает число столбцов формального'#10'и фактического параметров-матриц.');
end;
)";
}

// The pieces, the table types' texts made once.
const std::vector<Piece>& Pieces() {
  // The four texts are made once and kept static, so the c_str() pointers handed to the table
  // pieces stay valid for as long as the static pieces do. Their order matches the pieces
  // int_vector, real_vector, int_matrix and real_matrix.
  static const std::string tables[4] = {TableCode(true, true), TableCode(true, false),
                                        TableCode(false, true), TableCode(false, false)};
  // clang-format off
  static const std::vector<Piece> pieces = {
{"fault", "", R"(
{ A fault that stops the engine's formula ends the program with the engine's message; after a
  fault the engine goes on with a substitute value, the message is only said. }
procedure Fault(const Message: string);
begin
  Flush(Output);
  WriteLn(StdErr, Message);
  Halt(1);
end;

procedure Report(const Message: string);
begin
  WriteLn(StdErr, Message);
end;
)"},
{"format", "", R"(
{ A real number as the engine writes it: Precision significant digits, fixed notation for the
  decimal exponents -3 to Precision, otherwise 1.2345E6; no trailing zeros. The digits are
  rounded from the 21 that Str gives. }
function FormatGeneral(X: Extended; Precision: Integer = 15): string;
var
  S, Digits: string;
  I, E, Code: Integer;
  Carry: Boolean;
begin
  if X <> X then Exit('NAN');
  if (X <> 0) and (X * 0 <> 0) then
    if X < 0 then Exit('-INF') else Exit('INF');
  if X = 0 then Exit('0');
  Str(System.Abs(X):30, S);
  Digits := '';
  I := 1;
  while S[I] <> 'E' do
  begin
    if S[I] in ['0'..'9'] then Digits := Digits + S[I];
    Inc(I);
  end;
  Val(Copy(S, I + 1, 10), E, Code);
  Inc(E);  { X = 0.d1d2d3... * 10^E }
  Carry := Digits[Precision + 1] >= '5';
  SetLength(Digits, Precision);
  I := Precision;
  while Carry and (I >= 1) do
    if Digits[I] = '9' then
    begin
      Digits[I] := '0';
      Dec(I);
    end
    else
    begin
      Digits[I] := Chr(Ord(Digits[I]) + 1);
      Carry := False;
    end;
  if Carry then
  begin
    Digits := '1' + Digits;
    SetLength(Digits, Precision);
    Inc(E);
  end;
  while (Length(Digits) > 1) and (Digits[Length(Digits)] = '0') do
    SetLength(Digits, Length(Digits) - 1);
  if X < 0 then Result := '-' else Result := '';
  if (E >= -3) and (E <= Precision) then
  begin
    if E <= 0 then
      Result := Result + '0.' + StringOfChar('0', -E) + Digits
    else if Length(Digits) <= E then
      Result := Result + Digits + StringOfChar('0', E - Length(Digits))
    else
      Result := Result + Copy(Digits, 1, E) + '.' + Copy(Digits, E + 1, Length(Digits));
  end
  else
  begin
    Result := Result + Digits[1];
    if Length(Digits) > 1 then Result := Result + '.' + Copy(Digits, 2, Length(Digits));
    Result := Result + 'E' + IntToStr(E - 1);
  end;
end;
)"},
{"whole", "", R"(
{ A number shown as a whole number: rounded, a half to the even neighbour. }
function WholeText(X: Extended): string;
begin
  if X <> X then Exit('NAN');
  if (X <> 0) and (X * 0 <> 0) then
    if X < 0 then Exit('-INF') else Exit('INF');
  if System.Abs(X) < 9.2e18 then Exit(IntToStr(System.Round(X)));
  Str(X:0:0, Result);
end;
)"},
{"runtime", "format", R"(
{ The engine's message of a fault in a computation, with the value it happened at. }
function RuntimeFault(const What: string; X: Extended = 1e20): string;
begin
  Result := 'Ошибка времени исполнения !'#10#10 + What + #10;
  if X < 9.99e19 then
    Result := Result + 'в точке x = ' + FormatGeneral(X, 9) + '.'
  else
    Result := Result + '.';
end;
)"},
{"read", "fault", R"(
{ The next number of the input, where the numbers stand one after another parted by blanks. }
function ReadNumber: Extended;
var
  Token: string;
  C: Char;
  Code: Integer;
begin
  Token := '';
  while not Eof(Input) do
  begin
    Read(Input, C);
    if C > ' ' then
      Token := Token + C
    else if Token <> '' then
      Break;
  end;
  if Token = '' then Fault('Ошибка ввода: во входных данных больше нет чисел.');
  Val(Token, Result, Code);
  if Code <> 0 then Fault('Ошибка ввода: «' + Token + '» - не число.');
end;

{ An integer place takes the number rounded, a half to the even neighbour. }
function ReadInt: Int64;
begin
  Result := System.Round(ReadNumber);
end;

function ReadReal: Extended;
begin
  Result := ReadNumber;
end;
)"},
{"write", "format whole", R"(
{ NAME = VALUE: an integer as a whole number, a real number in the engine's general format. }
procedure WriteWhole(const Name: string; X: Int64); overload;
begin
  WriteLn(Name, ' = ', X);
end;

procedure WriteWhole(const Name: string; X: Extended); overload;
begin
  WriteLn(Name, ' = ', WholeText(X));
end;

procedure WriteReal(const Name: string; X: Extended);
begin
  WriteLn(Name, ' = ', FormatGeneral(X));
end;
)"},
{"index", "fault", R"(
{ An index is rounded, a half to the even neighbour; out of the bounds it is a fault. }
function Idx(X: Extended): Int64;
begin
  Result := System.Round(X);
end;

function VectorIndex(I, Len: Int64; const Name: string): Int64;
begin
  if (I < 1) or (I > Len) then
    Fault('Ошибка !'#10#10'Значение индекса  i = ' + IntToStr(I) + ' превышает'#10 +
          'длину массива ' + Name + '[1..' + IntToStr(Len) + '].');
  Result := I;
end;

function MatrixRow(I, Rows, Cols: Int64; const Name: string): Int64;
begin
  if (I < 1) or (I > Rows) then
    Fault('Ошибка !'#10#10'Значение 1-го индекса  i = ' + IntToStr(I) + ' превышает'#10 +
          'число строк матрицы ' + Name + '[1..' + IntToStr(Rows) + ',' + IntToStr(Cols) + '].');
  Result := I;
end;

function MatrixColumn(J, Rows, Cols: Int64; const Name: string): Int64;
begin
  if (J < 1) or (J > Cols) then
    Fault('Ошибка !'#10#10'Значение 2-го индекса  j = ' + IntToStr(J) + ' превышает'#10 +
          'число столбцов матрицы ' + Name + '[1..' + IntToStr(Rows) + ',' + IntToStr(Cols) + '].');
  Result := J;
end;
)"},
{"int_vector", "index read write", tables[0].c_str()},
{"real_vector", "index read write", tables[1].c_str()},
{"int_matrix", "index read write", tables[2].c_str()},
{"real_matrix", "index read write", tables[3].c_str()},
{"divide", "fault runtime", R"(
function Divide(A, B: Extended): Extended;
begin
  if B = 0 then Fault(RuntimeFault('Деление на нуль'));
  Result := A / B;
end;
)"},
{"div", "fault runtime", R"(
{ DIV and MOD as the engine computes them: the fractions of both numbers dropped, the quotient
  rounded toward zero, the remainder with the sign of the dividend; each number 0 or 1..2e9. }
procedure CheckDiv(A, B: Extended);
begin
  if B = 0 then Fault(RuntimeFault('Деление на нуль'));
  if ((A <> 0) and (System.Abs(A) < 1)) or not (System.Abs(A) <= 2e9) or
     ((B <> 0) and (System.Abs(B) < 1)) or not (System.Abs(B) <= 2e9) then
    Fault(RuntimeFault('Недопустимый аргумент операции DIV'));
end;

function IDiv(A, B: Extended): Int64;
begin
  CheckDiv(A, B);
  Result := System.Trunc(System.Int(A) / System.Int(B));
end;

function IMod(A, B: Extended): Int64;
var
  TA, TB: Extended;
begin
  CheckDiv(A, B);
  TA := System.Int(A);
  TB := System.Int(B);
  Result := System.Trunc(TA - TB * System.Int(TA / TB));
end;
)"},
{"power", "fault runtime", R"(
{ A^B as the engine computes it: 0^B = 0, 1^B = A^0 = 1; a whole exponent up to 64 by repeated
  multiplication; a negative base only with a whole exponent; too large a result is a fault
  with the result 0, too small a result is 0. }
function Power(A, B: Extended): Extended;
var
  T, R, X: Extended;
  N: Cardinal;
begin
  if A = 0 then Exit(0);
  if (A = 1) or (B = 0) then Exit(1);
  if (A < 0) and (not ((B >= -2147483648.0) and (B <= 2147483647.0)) or (B <> System.Int(B))) then
  begin
    Report(RuntimeFault('Действительная степень отрицательного числа', A));
    Exit(0);
  end;
  T := B * System.Ln(System.Abs(A));
  if T > 88 then
  begin
    Report(RuntimeFault('Переполнение с плавающей точкой', A));
    Exit(0);
  end;
  if T < -80 then Exit(0);
  if (B <> System.Int(B)) or (System.Abs(B) > 64) then
    R := System.Exp(T)
  else
  begin
    R := 1;
    X := System.Abs(A);
    N := System.Trunc(System.Abs(B));
    while N <> 0 do
    begin
      if Odd(N) then R := R * X;
      if N > 1 then X := X * X;
      N := N shr 1;
    end;
    if B < 0 then R := 1 / R;
  end;
  if (A < 0) and Odd(System.Trunc(B)) then Result := -R else Result := R;
end;
)"},
{"pi", "", R"(
const
  PiValue = 3.141592653589;  { the engine's value of pi }
)"},
{"LN", "fault runtime", R"(
function LN(X: Extended): Extended;
begin
  if X <= 0 then
  begin
    Report(RuntimeFault('Логарифм отрицательного числа', X));
    Exit(0);
  end;
  Result := System.Ln(X);
end;
)"},
{"EXP", "fault runtime", R"(
function EXP(X: Extended): Extended;
begin
  if X > 85 then
  begin
    Report(RuntimeFault('Переполнение с плавающей точкой', X));
    Exit(1.7e38);
  end;
  if X < -85 then Result := 0 else Result := System.Exp(X);
end;
)"},
{"SIN", "", R"(
function SIN(X: Extended): Extended;
begin
  if System.Abs(X) >= 9223372036854775808.0 then Result := 0 else Result := System.Sin(X);
end;
)"},
{"COS", "", R"(
function COS(X: Extended): Extended;
begin
  if System.Abs(X) >= 9223372036854775808.0 then Result := 0 else Result := System.Cos(X);
end;
)"},
{"TG", "fault runtime", R"(
function TG(X: Extended): Extended;
var
  C: Extended;
begin
  if System.Abs(X) >= 9223372036854775808.0 then C := 0 else C := System.Cos(X);
  if C = 0 then
  begin
    Report(RuntimeFault('Переполнение с плавающей точкой', X));
    Exit(0);
  end;
  Result := System.Sin(X) / C;
end;
)"},
{"ABS", "", R"(
function ABS(X: Int64): Int64; overload;
begin
  if X < 0 then Result := -X else Result := X;
end;

function ABS(X: Extended): Extended; overload;
begin
  Result := System.Abs(X);
end;
)"},
{"SQRT", "fault runtime", R"(
function SQRT(X: Extended): Extended;
begin
  if X < 0 then Fault(RuntimeFault('Квадратный корень отрицательного числа'));
  Result := System.Sqrt(X);
end;
)"},
{"ARCSIN", "fault runtime pi", R"(
function ARCSIN(X: Extended): Extended;
begin
  if System.Abs(X) > 1 then Report(RuntimeFault('Недопустимый аргумент функции ArcSin', X));
  if System.Abs(X) >= 0.999999 then
    if X < 0 then Exit(-PiValue / 2) else Exit(PiValue / 2);
  Result := System.ArcTan(X / System.Sqrt(1 - X * X));
end;
)"},
{"ARCCOS", "fault runtime pi", R"(
function ARCCOS(X: Extended): Extended;
begin
  if System.Abs(X) > 1 then
  begin
    Report(RuntimeFault('Недопустимый аргумент функции ArcCos', X));
    Exit(0);
  end;
  if System.Abs(X) >= 0.999999 then
    if X > 0 then Exit(0) else Exit(PiValue);
  Result := 1.5707963267945 - System.ArcTan(X / System.Sqrt(1 - X * X));
end;
)"},
{"ARCTG", "", R"(
function ARCTG(X: Extended): Extended;
begin
  Result := System.ArcTan(X);
end;
)"},
{"SH", "EXP", R"(
function SH(X: Extended): Extended;
begin
  Result := (EXP(X) - EXP(-X)) / 2;
end;
)"},
{"CH", "EXP", R"(
function CH(X: Extended): Extended;
begin
  Result := (EXP(X) + EXP(-X)) / 2;
end;
)"},
{"TH", "", R"(
function TH(X: Extended): Extended;
var
  A, B: Extended;
begin
  if X < -88 then Exit(-1);
  if X > 88 then Exit(1);
  A := System.Exp(X);
  B := System.Exp(-X);
  Result := (A - B) / (A + B);
end;
)"},
{"ARSH", "LN", R"(
function ARSH(X: Extended): Extended;
begin
  if X < 0 then
    Result := -LN(-X + System.Sqrt(X * X + 1))
  else
    Result := LN(X + System.Sqrt(X * X + 1));
end;
)"},
{"ARCH", "LN", R"(
function ARCH(X: Extended): Extended;
begin
  if not (X >= 1) then
  begin
    Report(RuntimeFault('Недопустимый аргумент функции ArcCosh', X));
    Exit(0);
  end;
  Result := LN(X + System.Sqrt(X * X - 1));
end;
)"},
{"ARTH", "LN", R"(
function ARTH(X: Extended): Extended;
begin
  if not (System.Abs(X) > 1) then
  begin
    Report(RuntimeFault('Недопустимый аргумент функции ArcTanh', X));
    Exit(0);
  end;
  Result := 0.5 * LN((X + 1) / (X - 1));
end;
)"},
{"H", "", R"(
function H(X: Extended): Int64;
begin
  if X < 0 then Result := 0 else Result := 1;
end;
)"},
{"TRUNC", "fault runtime", R"(
function TRUNC(X: Extended): Int64;
begin
  if not (System.Abs(X) < 2e9) then Fault(RuntimeFault('Недопустимый аргумент функции Trunc'));
  Result := System.Trunc(X);
end;
)"},
{"ROUND", "", R"(
function ROUND(X: Extended): Int64;
begin
  Result := System.Round(X);
end;
)"},
{"FRAC", "", R"(
function FRAC(X: Extended): Extended;
begin
  if (X <> X) or ((X <> 0) and (X * 0 <> 0)) then Result := 0 else Result := System.Frac(X);
end;
)"},
{"SGN", "", R"(
function SGN(X: Extended): Int64;
begin
  if X < 0 then Result := -1 else if X > 0 then Result := 1 else Result := 0;
end;
)"},
{"DEG", "pi", R"(
function DEG(X: Extended): Extended;
begin
  Result := X * 180 / PiValue;
end;
)"},
{"RAD", "pi", R"(
function RAD(X: Extended): Extended;
begin
  Result := X * PiValue / 180;
end;
)"},
{"RND", "", R"(
{ The engine's random numbers: the same sequence from the same start. }
var
  RandomState: Cardinal = 0;

function RND(X: Extended): Extended;
begin
  RandomState := Cardinal(QWord(RandomState) * 134775813 + 1);
  Result := X * (Extended(RandomState) / 4294967296.0);
end;
)"},
{"FACT", "fault runtime", R"(
function FACT(X: Extended): Extended;
var
  N: Extended;
  I: Integer;
begin
  N := System.Int(X);
  if N < 0 then
  begin
    Report(RuntimeFault('Факториал отрицательного числа', N));
    Exit(0);
  end;
  if N <= 1 then Exit(1);
  if not (N <= 33) then
  begin
    Report(RuntimeFault('Переполнение с плавающей точкой', N));
    Exit(0);
  end;
  Result := 1;
  for I := 2 to System.Trunc(N) do
    Result := Result * I;
end;
)"},
  };
  // clang-format on
  return pieces;
}

// Keywords are written in lower case because the reserved words for Pascal are matched without
// regard to case, which the Naming built with true is given. The last group lists the prelude's
// names, including the record members Init, Get, Put, Items, Len, Rows and Cols.
const std::vector<std::string> kReserved = {
    // the language (Pascal does not tell letter cases apart)
    "and", "array", "asm", "begin", "break", "case", "const", "constructor", "continue",
    "destructor", "div", "do", "downto", "else", "end", "except", "exit", "false", "file",
    "finalization", "finally", "for", "function", "goto", "if", "implementation", "in",
    "inherited", "initialization", "inline", "interface", "is", "label", "library", "mod", "nil",
    "not", "object", "of", "on", "operator", "or", "out", "packed", "procedure", "program",
    "property", "raise", "record", "repeat", "resourcestring", "result", "self", "set", "shl",
    "shr", "string", "then", "threadvar", "to", "true", "try", "type", "unit", "until", "uses",
    "var", "while", "with", "xor", "as", "class", "dispose", "new", "halt", "int64", "extended",
    "integer", "cardinal", "qword", "boolean", "char", "real", "double", "input", "output",
    "stderr", "system", "sysutils", "inttostr", "str", "val", "read", "readln", "write",
    "writeln", "eof", "flush", "odd", "int", "scheme", "specialize", "generic", "absolute",
    "abstract", "default", "index", "name", "stdcall", "cdecl", "external", "forward",
    "overload", "override", "private", "protected", "public", "published", "virtual",
    // the prelude
    "Fault", "Report", "FormatGeneral", "WholeText", "RuntimeFault", "ReadNumber", "ReadInt",
    "ReadReal", "WriteWhole", "WriteReal", "Idx", "VectorIndex", "MatrixRow", "MatrixColumn",
    "TIntVector", "TRealVector", "TIntMatrix", "TRealMatrix", "ReadTable", "WriteElement",
    "WriteTable", "CheckLength", "CheckSize", "Divide", "CheckDiv", "IDiv", "IMod", "Power",
    "PiValue", "RandomState", "LN", "EXP", "SIN", "COS", "TG", "ABS", "SQRT", "ARCSIN", "ARCCOS",
    "ARCTG", "SH", "CH", "TH", "ARSH", "ARCH", "ARTH", "H", "TRUNC", "ROUND", "FRAC", "SGN", "DEG",
    "RAD", "RND", "FACT", "Init", "Get", "Put", "Items", "Len", "Rows", "Cols"};

// Emits the Free Pascal form of the program. Unlike the C++ writer, it gathers every declaration
// of a block into a var section before the block's begin. While doing so, VarSection creates
// temporaries for outputs that are table elements, and Call later passes those temporaries and
// copies them back.
class PascalWriter : public Writer {
public:
  using Writer::Text;

  // names_ gets true here, so the generated names are matched against the reserved words without
  // regard to case. Indentation is set to two spaces.
  explicit PascalWriter(const Program& p) : Writer(p), names_(p, kReserved, true) {
    SetIndentUnit("  ");
  }

private:
  // Same keying as the C++ writer: the scope's position and the symbol index.
  std::string Name(const Scope& s, int k) const { return names_.Var(IndexOf(s), k); }

  // A table type marks the one of the four table pieces it needs. That piece also carries
  // ReadTable, WriteTable, WriteElement and the size check, which is why the Input and Output
  // cases never call Use for them.
  std::string Type(const Symbol& sym) {
    if (sym.IsScalar()) return sym.Whole() ? "Int64" : "Extended";
    const bool whole = sym.Type == tyInteger;
    if (sym.Kind == pkVect) {
      Use(whole ? "int_vector" : "real_vector");
      return whole ? "TIntVector" : "TRealVector";
    }
    Use(whole ? "int_matrix" : "real_matrix");
    return whole ? "TIntMatrix" : "TRealMatrix";
  }

  void Prelude() override {
    // The title is run through Comment before it goes between braces.
    if (!program_.Title.empty()) Line("{ " + Comment(program_.Title) + " }");
    // {$B+} turns on complete evaluation of and/or, which the And and Or expressions rely on.
    // {$H+} makes string a long string. advancedrecords allows the table records to have methods
    // and a default property.
    Line("{$mode objfpc}{$H+}{$B+}");
    Line("{$modeswitch advancedrecords}");
    Line("program Scheme;");
    Line("");
    Line("uses");
    // SysUtils supplies IntToStr, which the prelude and the generated calls use.
    Line("  SysUtils;");
    // The pieces follow the uses clause, so every later declaration can see them.
    for (const Piece* p : PiecesFor(Pieces(), Used())) Lines(p->Code);
    Line("");
  }

  // A text inside a comment's braces: a brace of its own would end the comment.
  static std::string Comment(const std::string& text) {
    // Example: "max{a}" becomes "max(a)". Only braces are replaced, so the comment stays a single
    // one.
    std::string t = text;
    for (char& c : t) {
      if (c == '{') c = '(';
      if (c == '}') c = ')';
    }
    return t;
  }

  // Names of the same type and mode in one group: "var Max, Min: Int64".
  struct Param {
    // Mode is "var", "const" or empty for a value parameter. The same struct serves for
    // var-section entries, which always have an empty mode.
    std::string Mode, Name, Type;
  };
  // Each run of adjacent entries with equal mode and type becomes one group, and only neighbours
  // merge. Example: var Max: Int64, var Min: Int64 and N: Int64 give "var Max, Min: Int64" and "N:
  // Int64".
  static std::vector<std::string> Groups(const std::vector<Param>& params) {
    std::vector<std::string> out;
    for (size_t i = 0; i < params.size(); ++i) {
      const bool first = i == 0 || params[i].Mode != params[i - 1].Mode ||
                         params[i].Type != params[i - 1].Type;
      const bool last = i + 1 == params.size() || params[i + 1].Mode != params[i].Mode ||
                        params[i + 1].Type != params[i].Type;
      if (first) out.push_back(params[i].Mode.empty() ? "" : params[i].Mode + " ");
      // A group is opened by its first entry, and each later entry appends its name. Only the last
      // entry of the run adds ": Type", so back() is always the group being built.
      out.back() += params[i].Name + (last ? ": " + params[i].Type : ", ");
    }
    return out;
  }
  // Joins the groups with sep. Parameter lists use "; ", as the procedure header requires.
  static std::string Grouped(const std::vector<Param>& params, const char* sep) {
    std::string t;
    for (const std::string& g : Groups(params)) t += (t.empty() ? "" : sep) + g;
    return t;
  }

  // The modes follow the C++ writer: var for InOut, const for a table the body never writes, value
  // otherwise, and var for each Out formal appended after the inputs.
  void Procedure(const Scope& s, int index) override {
    std::vector<Param> params;
    for (int k : s.Ins) {
      const Symbol& f = Sym(s, k);
      std::string mode;
      if (f.Role == Symbol::InOut) mode = "var";
      else if (!f.IsScalar() && !f.Written) mode = "const";
      params.push_back({mode, Name(s, k), Type(f)});
    }
    for (int k : s.Outs)
      if (Sym(s, k).Role == Symbol::Out) params.push_back({"var", Name(s, k), Type(Sym(s, k))});
    Line("{ " + W("процедура ") + Comment(s.Header) + " }", Begin(index));
    std::string head = "procedure " + names_.Proc(index);
    // A procedure without parameters is declared without parentheses.
    if (!params.empty()) head += "(" + Grouped(params, "; ") + ")";
    Line(head + ";", Begin(index));
    // VarSection has to run before Body. It calls Temps for every call statement, and the call
    // lines look up their temporaries in tempOf_.
    VarSection(s, index);
    Line("begin", Begin(index));
    Indent();
    // Every symbol that is not Local and is a table with dimensions gets a size check. Here that
    // means all table formals of the scope, rather than the Ins and Outs lists the C++ writer
    // walks.
    for (size_t k = 0; k < s.Symbols.size(); ++k) {
      const Symbol& f = s.Symbols[k];
      if (f.Role == Symbol::Local || f.IsScalar() || f.Dims.empty()) continue;
      std::string check = (f.Kind == pkVect ? "CheckLength(" : "CheckSize(") +
                          Name(s, static_cast<int>(k));
      for (const Expr& d : f.Dims) check += ", " + Text(d, s);
      Line(check + ");", Begin(index));
    }
    Body(s.Body, s);
    Dedent();
    Line("end;", End(index, s.Body));
    Line("");
  }

  // The declarations of a scope, each under the block that declares it; the temporary places
  // of the calls' element outputs last.
  void VarSection(const Scope& s, int index) {
    // Collect gathers one group per declaration statement, in body order and with its origin. rest
    // then takes the Local symbols that no declaration statement named, followed by this scope's
    // temporaries.
    std::vector<std::pair<Origin, std::vector<Param>>> groups;
    std::set<int> done;
    Collect(s.Body, s, index, groups, done);
    std::vector<Param> rest;
    for (size_t k = 0; k < s.Symbols.size(); ++k)
      if (s.Symbols[k].Role == Symbol::Local && !done.count(static_cast<int>(k)))
        rest.push_back({"", Name(s, static_cast<int>(k)), Type(s.Symbols[k])});
    // temps_[index] has been filled by the Temps calls made inside Collect just above, so it must
    // not be read before that call.
    for (const auto& [name, type] : temps_[index]) rest.push_back({"", name, type});
    // A block with nothing to declare gets no var keyword at all, since Pascal rejects an empty
    // var section.
    if (groups.empty() && rest.empty()) return;
    // The var line carries the origin of the first declaration group, or an empty origin when
    // there are only undeclared locals and temporaries.
    Line("var", groups.empty() ? Origin{} : groups.front().first);
    Indent();
    for (const auto& [from, params] : groups)
      for (const std::string& g : Groups(params)) Line(g + ";", from);
    for (const std::string& g : Groups(rest)) Line(g + ";");
    Dedent();
  }

  // Walks the statements depth first through the then-branches, else-branches and loop bodies, so
  // declarations inside nested blocks reach the same var section. The set done keeps a symbol
  // declared by two statements in the first group only.
  void Collect(const std::vector<Stmt>& body, const Scope& s, int index,
               std::vector<std::pair<Origin, std::vector<Param>>>& groups, std::set<int>& done) {
    for (const Stmt& st : body) {
      if (st.Kind == Stmt::K::VarDecl || st.Kind == Stmt::K::TableDecl) {
        std::vector<Param> params;
        for (int k : st.Declared)
          if (done.insert(k).second) params.push_back({"", Name(s, k), Type(Sym(s, k))});
        if (!params.empty()) groups.push_back({st.From, params});
      }
      if (st.Kind == Stmt::K::Call) Temps(st, s, index);
      Collect(st.Yes, s, index, groups, done);
      Collect(st.No, s, index, groups, done);
      Collect(st.Body, s, index, groups, done);
    }
  }

  // An element cannot be a var parameter: a call's element output goes through a variable of
  // the program's own, copied into the element after the call.
  void Temps(const Stmt& st, const Scope& s, int index) {
    // Each output whose place has an index gets a fresh temporary named from "Tmp", with the type
    // of the callee's formal output. tempOf_ records it under the statement's address and the
    // output's position. Call finds it under the same key, since both walk the same statement
    // objects of program_.
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    for (size_t k = 0; k < st.Outs.size(); ++k) {
      if (st.Outs[k].Place.Index.empty()) continue;
      const std::string name = names_.Fresh(index, "Tmp");
      temps_[index].push_back({name, Type(Sym(callee, callee.Outs[k]))});
      tempOf_[{&st, k}] = name;
    }
  }

  // The main block is scope 0. Its var section is written before the begin, and "end." closes the
  // program.
  void Main(const Scope& s) override {
    VarSection(s, 0);
    Line("begin", Begin(0));
    Indent();
    Body(s.Body, s);
    Dedent();
    Line("end.", End(0, s.Body));
  }

  // ---- statements ----

  std::string Index(const Expr& e, const Scope& s) {
    // An integer index is written as it is. Any other index is wrapped in Idx, which rounds it,
    // and the "index" piece is marked as used.
    if (TypeOf(e, s) == Ty::Int) return Text(e, s);
    Use("index");
    return "Idx(" + Text(e, s) + ")";
  }

  // Pascal elements take their indices in one bracket separated by a comma, which the records'
  // two-index default property Items[I, J] accepts. At most two indices are written.
  std::string Place(const Item& item, const Scope& s) {
    std::string t = Name(s, item.Sym);
    if (item.Index.empty()) return t;
    t += "[" + Index(item.Index[0], s);
    if (item.Index.size() > 1) t += ", " + Index(item.Index[1], s);
    return t + "]";
  }

  // The source name goes into the generated call as a Pascal string literal.
  static std::string Quoted(const std::string& name) { return "'" + name + "'"; }

  void Statement(const Stmt& st, const Scope& s) override {
    const Origin& at = st.From;
    switch (st.Kind) {
      case Stmt::K::VarDecl:
        // Scalars and tables are both declared in VarSection, so a var declaration writes nothing
        // where it stands.
        return;  // in the var section
      case Stmt::K::TableDecl:
        // A table declaration becomes Init calls at the point where it stands, setting the
        // record's name and bounds. Until Init runs, the record's length is not set, so reads and
        // writes before that point are not checked against the declared size.
        for (int k : st.Declared) {
          const Symbol& t = Sym(s, k);
          std::string bounds = std::to_string(t.Rows);
          if (t.Kind == pkMatr) bounds += ", " + std::to_string(t.Cols);
          Line(Name(s, k) + ".Init(" + Quoted(t.Name) + ", " + bounds + ");", at);
        }
        return;
      case Stmt::K::Input:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          if (!sym.IsScalar() && item.Index.empty()) {
            // No Use call here: the table's piece, which defines ReadTable, was already marked by
            // Type when the var section was built.
            Line("ReadTable(" + Name(s, item.Sym) + ");", at);
          } else {
            Use("read");
            Line(Place(item, s) + (sym.Type == tyInteger ? " := ReadInt;" : " := ReadReal;"), at);
          }
        }
        return;
      case Stmt::K::Output:
        for (const Item& item : st.Items) {
          const Symbol& sym = Sym(s, item.Sym);
          if (sym.IsScalar()) {
            Use("write");
            // As in C++, scalars print under the source name, quoted as a Pascal string.
            Line(std::string(sym.Type == tyInteger ? "WriteWhole(" : "WriteReal(") +
                     Quoted(sym.Name) + ", " + Name(s, item.Sym) + ");",
                 at);
          } else {
            std::string args = Name(s, item.Sym);
            // Element indices go through Index as well, so a real index is rounded before
            // WriteElement receives it.
            for (const Expr& i : item.Index) args += ", " + Index(i, s);
            Line((item.Index.empty() ? "WriteTable(" : "WriteElement(") + args + ");", at);
          }
        }
        return;
      case Stmt::K::Assign: {
        std::string value = Text(st.Value, s);
        const Symbol& sym = Sym(s, st.Target.Sym);
        if (!sym.IsScalar() && sym.Type == tyInteger && TypeOf(st.Value, s) == Ty::Real)
          value = "Round(" + value + ")";
        Line(Place(st.Target, s) + " := " + value + ";", at);
        return;
      }
      case Stmt::K::Call:
        Call(st, s);
        return;
      case Stmt::K::If: {
        const bool noYes = st.Yes.empty() && !st.No.empty();
        // As in the C++ writer, a statement with only an else-branch is written with the negated
        // condition and that branch as its then-branch.
        Line("if " + Text(noYes ? Negated(st.Cond) : st.Cond, s) + " then begin", at);
        Nested(noYes ? st.No : st.Yes, s);
        if (!noYes && !st.No.empty()) {
          Line("end else begin", at, LinePart::Foot);
          Nested(st.No, s);
        }
        Line("end;", at, LinePart::Foot);
        return;
      }
      case Stmt::K::While:
        Line("while " + Text(st.Cond, s) + " do begin" + LoopNote(st), at, LinePart::Head);
        Nested(st.Body, s);
        Line("end;", at, LinePart::Foot);
        return;
      case Stmt::K::Until:
        Line("repeat" + LoopNote(st), at, LinePart::Head);
        Nested(st.Body, s);
        // Pascal's repeat-until stops when its condition holds, so the condition is written as it
        // stands, unlike the negated condition in the C++ do-while.
        Line("until " + Text(st.Cond, s) + ";", at, LinePart::Foot);
        return;
      // The counted loop becomes a while loop so that any step and a real bound work. The start is
      // assigned first, the loop tests p <= end, and the step is added as the last line of the
      // body. Example: "I := 1;", "while I <= N do begin", the body, "I := I + 2;", "end;".
      case Stmt::K::For: {
        const std::string p = Name(s, st.Param);
        std::string end = Text(st.End, s);
        // As in the C++ writer, a real end is widened by 1e-8 so a last pass that rounding pushes
        // just past the end still runs.
        if (TypeOf(st.End, s) == Ty::Real) end = Operand(st.End, s, pAdd) + " + 1e-8";
        Line(p + " := " + Text(st.Start, s) + ";", at, LinePart::Head);
        Line("while " + p + " <= " + end + " do begin" + LoopNote(st), at, LinePart::Head);
        Indent();
        Body(st.Body, s);
        // The step line carries LinePart::Foot and is indented with the body, before the Dedent.
        Line(p + " := " + p + " + " + Operand(st.Step, s, pMul) + ";", at, LinePart::Foot);
        Dedent();
        Line("end;", at, LinePart::Foot);
        return;
      }
      case Stmt::K::Fault:
        Use("fault");
        // The fault text is passed to QuotedMessage with true, for Pascal quoting.
        Line("Fault(" + QuotedMessage(st.Text, true) + ");", at);
        return;
    }
  }

  void Nested(const std::vector<Stmt>& body, const Scope& s) {
    Indent();
    Body(body, s);
    Dedent();
  }

  std::string LoopNote(const Stmt& st) {
    // The loop's name goes inside braces, so it passes through Comment first.
    return st.LoopName.empty() ? std::string() : W("  { цикл ") + Comment(st.LoopName) + " }";
  }

  // The output lambda returns the place to pass for output k. When Temps gave that output a
  // temporary, it returns the temporary and queues a copy-back such as "M[1, 2] := <temporary>;"
  // in after, to be written once the call returns.
  void Call(const Stmt& st, const Scope& s) {
    const Scope& callee = program_.Scopes[static_cast<size_t>(st.Proc)];
    std::vector<std::string> args, after;
    const auto output = [&](size_t k) {
      const Stmt::Actual& a = st.Outs[k];
      auto it = tempOf_.find({&st, k});
      if (it == tempOf_.end()) return Place(a.Place, s);
      after.push_back(Place(a.Place, s) + " := " + it->second + ";");
      return it->second;
    };
    for (size_t k = 0; k < st.Ins.size(); ++k) {
      const Symbol& f = Sym(callee, callee.Ins[k]);
      const Stmt::Actual& a = st.Ins[k];
      std::string in;
      if (a.Constant) {
        // An integer formal takes a constant rounded half to even. Pascal needs no L suffix, so a
        // whole value becomes IntToStr text and any other value ExtendedText.
        const long double v = f.Type == tyInteger ? RoundEven(a.Value) : a.Value;
        in = IsWholeConstant(v) ? IntToStr(static_cast<long long>(v)) : ExtendedText(v);
      } else {
        in = Place(a.Place, s);
      }
      if (f.Role == Symbol::InOut) {
        // One var parameter for the input and the output: it takes the input's value first.
        size_t out = 0;
        while (out < callee.Outs.size() && callee.Outs[out] != callee.Ins[k]) ++out;
        // For an InOut formal, the input is copied into the output place first, which may be a
        // temporary, and that place becomes the var argument. The copy is skipped when the input
        // already is that place.
        const std::string place = output(out);
        if (place != in) Line(place + " := " + in + ";", st.From);
        in = place;
      }
      args.push_back(in);
    }
    for (size_t k = 0; k < st.Outs.size(); ++k)
      if (Sym(callee, callee.Outs[k]).Role == Symbol::Out) args.push_back(output(k));
    // A call without arguments is written without parentheses, matching a procedure declared
    // without them.
    std::string line = names_.Proc(st.Proc);
    if (!args.empty()) {
      line += "(";
      for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
      line += ")";
    }
    Line(line + ";", st.From);
    // The copy-back assignments for element outputs follow the call in the order the outputs were
    // visited.
    for (const std::string& a : after) Line(a, st.From);
  }

  // ---- expressions ----

  std::string Text(const Expr& e, const Scope& s, int& prec) override {
    // As in the C++ writer, prec reports how tightly the returned text binds.
    prec = pPrimary;
    switch (e.Kind) {
      case Expr::K::Const:
        return IsWholeConstant(e.Value) ? IntToStr(static_cast<long long>(e.Value))
                                        : ExtendedText(e.Value);
      case Expr::K::Var:
        return Name(s, e.Sym);
      case Expr::K::Elem: {
        // Index turns a non-integer subscript into an Idx call. The second subscript is written
        // only for a matrix element.
        std::string t = Name(s, e.Sym) + "[" + Index(e.Kids[0], s);
        if (e.Kids.size() > 1) t += ", " + Index(e.Kids[1], s);
        return t + "]";
      }
      case Expr::K::Neg:
        prec = pAdd;
        return "-" + Operand(e.Kids[0], s, pMul);
      case Expr::K::Func:
        Use(FunctionName(e.Op));
        return FunctionName(e.Op) + "(" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::Bin:
        return Binary(e, s, prec);
      case Expr::K::Rel: {
        static const char* const kOps[] = {" = ", " < ", " > ", " <> ", " <= ", " >= "};
        prec = pRel;
        return Operand(e.Kids[0], s, pAdd) + kOps[e.Op % 6] + Operand(e.Kids[1], s, pAdd);
      }
      case Expr::K::Not:
        // "not" is always given parentheses, because in Pascal it binds tighter than the
        // relational operators.
        return "not (" + Writer::Text(e.Kids[0], s) + ")";
      case Expr::K::And:
      case Expr::K::Or: {
        // {$B+}: both sides are evaluated, as the engine evaluates them.
        prec = pLogic;
        // Plain and/or are enough here: with {$B+} from the prelude, Free Pascal evaluates both
        // sides, so no separate operators are needed as in C++.
        const char* op = e.Kind == Expr::K::And ? " and " : " or ";
        return LogicOperand(e.Kids[0], s) + op + LogicOperand(e.Kids[1], s);
      }
    }
    return std::string();
  }

  // The helper cases match the C++ writer: Power, IDiv, IMod, and Divide unless the divisor is a
  // nonzero constant.
  std::string Binary(const Expr& e, const Scope& s, int& prec) {
    const Expr &l = e.Kids[0], &r = e.Kids[1];
    switch (e.Op) {
      case '^': return HelperCall("power", "Power", e, s);
      case ':': return HelperCall("div", "IDiv", e, s);
      case '#': return HelperCall("div", "IMod", e, s);
      case '/':
        if (!(r.Kind == Expr::K::Const && r.Value != 0))
          return HelperCall("divide", "Divide", e, s);
        break;
      default:
        break;
    }
    const bool mul = e.Op == '*' || e.Op == '/';
    prec = mul ? pMul : pAdd;
    // Both operands are asked for at the operator's own level, the right one level higher so a
    // grouping such as a - (b - c) survives.
    std::string lt = Operand(l, s, prec);
    // Free Pascal computes a real operation of integers and constants in the precision of its
    // constants: one operand made Extended keeps the engine's 80 bits.
    if (TypeOf(e, s) == Ty::Real && !IsWide(l, s) && !IsWide(r, s))
      lt = "Extended(" + Writer::Text(l, s) + ")";
    return lt + " " + static_cast<char>(e.Op) + " " + Operand(r, s, prec + 1);
  }

  // Generated names. Fresh also draws the temporaries' names for each scope from it.
  Naming names_;
  // Per scope index, the temporaries' names and types, in the order Collect met the calls.
  // VarSection declares them after the other locals.
  std::map<int, std::vector<std::pair<std::string, std::string>>> temps_;
  // The temporary for each element output, keyed by the call statement's address and the output's
  // position, filled by Temps and read by Call.
  std::map<std::pair<const Stmt*, size_t>, std::string> tempOf_;
};

}  // namespace

// A new writer for each program, so temps_, tempOf_ and the used pieces start empty.
GeneratedCode WritePascal(const Program& p) { return PascalWriter(p).Write(); }

}  // namespace codegen
