#pragma once

#include <QtWidgets/QGroupBox>
#include <array>

class QCheckBox;
class QLabel;

namespace orvo {

// Frame3 of the database manager: one check box per connection, Check1(0) to Check1(3), each
// with its label Label2(0) to Label2(3) ("Basis", "Zählerstände", "Rohdaten", "Export"), which
// shows the connection's colour. Controls only; the form handles their events.
class VerbindungsSchalterPanel : public QGroupBox {
 public:
  explicit VerbindungsSchalterPanel(QWidget* parent);

  std::array<QCheckBox*, 4> Check1{};
  std::array<QLabel*, 4> Label2{};
};

}  // namespace orvo
