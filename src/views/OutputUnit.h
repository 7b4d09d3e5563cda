// The single-table view ("TOutPutForm"): the whole table named by an item of an input or output
// list, titled "Ввод.  Таблица  " or "Вывод.  Таблица  " with the table's name in quotes.
#pragma once

#include "views/OutTables.h"

class TOutPutForm : public TableFormBase {
  Q_OBJECT
public:
  TOutPutForm(const TableViewContent& content, QWidget* owner, ModalZoom zoom = {})
      : TableFormBase(content, owner, true, std::move(zoom)) {}
};
