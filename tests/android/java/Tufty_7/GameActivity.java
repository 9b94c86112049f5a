// Stand-in for the application's main class: the static methods the native bridge calls.
// It answers the account questions at once through the natives and records everything else.
// buyCoin is missing on purpose: the bridge must skip it with a log line.
package Tufty_7;

public class GameActivity {
    static String account = "";
    static String password = "";
    static String sessionId = "";

    static String openedUrl = null;
    static boolean openedWithExit = false;
    static String bought = null;
    static boolean exited = false;
    static final StringBuilder analytics = new StringBuilder();

    public static void getAccount() { javaNative.sentAccound(account); }
    public static void getPasswd() { javaNative.sentPasswd(password); }
    public static void getSessionID() { javaNative.sentSessionID(sessionId); }

    public static void cppCall_static_openURL(String url, boolean exitAfter) {
        openedUrl = url;
        openedWithExit = exitAfter;
    }

    public static void cppCall_static_buyAsyn(String order, String name, String secondName,
                                              float coins, int count) {
        bought = order + "|" + name + "|" + secondName + "|" + coins + "|" + count;
    }

    public static void appExit() { exited = true; }

    public static void initUMeng() { analytics.append("init;"); }
    public static void setPlayerAccount(int a, int b, int c, int d, int e) {
        analytics.append("account " + a + b + c + d + e + ";");
    }
    public static void startLevel(int level) { analytics.append("start " + level + ";"); }
    public static void finishLevel(int level) { analytics.append("finish " + level + ";"); }
    public static void failLevel(int level) { analytics.append("fail " + level + ";"); }
    public static void openShareBoard(String text, String url) {
        analytics.append("share " + text + " " + url + ";");
    }
}
