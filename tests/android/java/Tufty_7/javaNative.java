// The natives of the game core that hand over the platform account, password and session id.
package Tufty_7;

public class javaNative {
    public static native void sentAccound(String account);
    public static native void sentPasswd(String password);
    public static native void sentSessionID(String sessionId);
}
