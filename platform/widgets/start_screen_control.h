#pragma once
// The movie player the start screen and the tool strip are shown in. This platform has no player
// for those movies, so the control stands in for one: it keeps the properties the program sets,
// paints a quiet strip naming the movie, and passes on the commands a movie sends.
#include <QString>
#include <QWidget>

namespace yx {

class TStartScreenControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Movie READ Movie WRITE SetMovie)
    Q_PROPERTY(QString Quality2 READ Quality2 WRITE SetQuality2)
    Q_PROPERTY(bool Menu READ Menu WRITE SetMenu)

public:
    explicit TStartScreenControl(QWidget *parent = nullptr);

    // Full path of the movie file; an empty text unloads it.
    QString Movie() const { return m_movie; }
    void SetMovie(const QString &movie);

    // "Low", "Medium", "High", ... as the program sets it; kept, not interpreted.
    QString Quality2() const { return m_quality; }
    void SetQuality2(const QString &quality) { m_quality = quality; }

    // Whether the player's own context menu is offered.
    bool Menu() const { return m_menu; }
    void SetMenu(bool menu) { m_menu = menu; }

    // What a playing movie does when it sends a command: raises OnFSCommand.
    void SendCommand(const QString &command, const QString &args = {});

signals:
    void OnFSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_movie;
    QString m_quality = QStringLiteral("High");
    bool m_menu = true;
};

} // namespace yx
