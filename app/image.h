// A picture element: shows its picture stretched over itself, or at its own size from the
// top-left corner. Transparent parts of the picture show what lies below. A click can be
// wired to a handler.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

class TImage : public QWidget {
public:
  TImage(QWidget* parent, const QString& name, QRect geometry, bool stretch);

  void SetPicture(const QPixmap& picture);
  // A picture made only when it is first asked for: the hidden splash holders would otherwise
  // decode eleven pictures at start-up that the user may never step to.
  void SetPictureSource(std::function<QPixmap()> source);
  const QPixmap& Picture() const;
  // Takes a copy of another element's picture; the source keeps its own. A picture the source
  // has not made yet is made for this element only: the hidden holders never keep one.
  void Assign(const TImage& source);
  void Clear() { SetPicture(QPixmap()); }

  std::function<void()> OnClick;
  // The element whose text describes what the picture shows, for readers.
  QWidget* LabelledBy = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void PaintPicture();
  mutable QPixmap picture_;
  mutable std::function<QPixmap()> source_;
  QPixmap scaled_;  // the stretched picture, made once per picture and size
  bool stretch_;
  bool pressed_ = false;
};

// A list of same-sized pictures looked up by index; the window's version logos. Each entry is
// made by `entry` when first asked for and kept.
class TImageList : public QObject {
public:
  TImageList(QObject* parent, const QString& name, int count, std::function<QPixmap(int)> entry);
  // Entry `index`, or an empty picture outside the list.
  QPixmap Get(int index) const;

private:
  mutable std::vector<QPixmap> pictures_;
  std::function<QPixmap(int)> entry_;
};
