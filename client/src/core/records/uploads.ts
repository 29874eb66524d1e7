/** Body of every upload-session request (the answer is an `UploadSession`). */
export interface UploadSessionRequest {
  fileName: string;
  contentType: string;
  /** Bytes. */
  size: number;
}
