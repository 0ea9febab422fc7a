// TMain, the program's one window: the elements in their creation order, the views the logic
// drives through MainView, and what the event handlers (frontend/dispatch) ask of the window. `Main` points at the window from the start
// of its construction on.
#pragma once

#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "form/window_form.h"
#include "frontend/dispatch.h"

class TBanner;
class TBevel;
class TBitBtn;
class TDanHint;
class TImage;
class TImageList;
class TLabel;
class TXPMenu;

class TMain : public QWidget, public HandlerWindow {
  Q_OBJECT

public:
  // A test may stop after the elements are made, to see the window as it is before its
  // creation handler runs.
  enum class Creation { Full, ElementsOnly };
  explicit TMain(Creation creation = Creation::Full);
  ~TMain() override;

  // MainView.
  void SetWindowCaption(const AnsiString& text) override;
  void SetHint(const AnsiString& element, const AnsiString& hint) override;
  void SetStatusText(const AnsiString& text) override;
  void SetVersionCaption(const AnsiString& text) override;
  void ShowWelcomePicture() override;
  void CopyPictureByName(const AnsiString& name) override;
  void ShowLogoEntry(int entry) override;
  void SetCreditsVisible(bool visible) override;
  void DisableDetectTimer() override;
  void EnableActionButtons() override;
  void Refresh() override;
  // On a thread of its own while the event loop goes on, so that a screen reader reads and
  // presses as the repair's steps show; returns when `work` has ended.
  void RunBeside(const std::function<void()>& work) override;
  void Post(std::function<void()> update) override;

  // HandlerWindow.
  HWND OwnerHandle() const override;
  void DropToolsPopup() override;
  // Asks which prefix to work on; another one chosen is announced by PrefixChosen.
  void ChoosePrefix() override;

  // Where OtherToolsClick drops ppmMain (Form::ToolsPopupPoint), in screen pixels.
  QPoint OtherToolsPopupPoint() const;

  // The window's components in creation order (elements, popup and items, non-visual parts).
  // Asking for them all, or for one that is not made yet, makes the popup.
  const std::vector<QObject*>& Components();
  QObject* Component(const QString& name);

  // The popup, made when it is first asked for (to open it, or by a reader walking the window):
  // the first frame does not show it, nor its pictures.
  QMenu* ppmMain();
  QTimer* DetectTimer = nullptr;

  // Follows the caption the logic sets, after " — ", so that windows on different prefixes
  // can be told apart (PrefixLabel); empty for ~/.wine. Set before the window is made.
  static inline QString CaptionLabel;

signals:
  // The user chose to work on another prefix: the program starts anew there (one window per
  // prefix, each with its own lock), and this window closes.
  void PrefixChosen(const std::filesystem::path& prefix);

protected:
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void CreateElements();
  void CreatePopup();
  // An item's caption as the popup shows it: exactly as stored, no accelerator letters.
  static QString MenuCaption(const Form::MenuItem& item);
  void CreateNonVisual();
  void Wire();
  template <class T> T* Add(T* component) {
    components_.push_back(component);
    return component;
  }
  void CentreOnDesktop();
  // The focus starts on 一键修复, the window's main action; until that is enabled, on the first
  // button that is, where the action buttons' enabling finds it and moves it on.
  void PlaceFirstFocus();
  QWidget* firstFocus_ = nullptr;

  QObject* Made(const QString& name) const;

  std::vector<QObject*> components_;
  QMenu* popup_ = nullptr;
  size_t popupAt_ = 0;  // where the popup and its items stand among the components
  TImage* Image1 = nullptr;
  TBevel* Bevel2 = nullptr;
  TImage* MainImage = nullptr;
  TLabel* InstallStatus = nullptr;
  TLabel* CorelDRAWVersion = nullptr;
  TBevel* Bevel3 = nullptr;
  TImage* CorelDRAWLogo = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* QuenlyStudio = nullptr;
  TLabel* Copyright = nullptr;
  TImage* Quenlylogo = nullptr;
  TImage* Welcome = nullptr;
  TBitBtn* OneKeyRepair = nullptr;
  TBitBtn* OtherTools = nullptr;
  TBitBtn* CorelDRAWX = nullptr;
  TBanner* ADFlash = nullptr;
  TDanHint* DanHint = nullptr;
  TXPMenu* XPMenu = nullptr;
  TImageList* CorelDRAWLogoS = nullptr;
  bool placed_ = false;
  int scale_ = 1;  // of the pictures, chosen once when the window is made
};

extern TMain* Main;

// The whole desktop: all screens together.
QRect DesktopRect();
// The top-left corner that centres a window of outer size `outer` on `desktop`.
QPoint CentredOn(const QRect& desktop, QSize outer);
